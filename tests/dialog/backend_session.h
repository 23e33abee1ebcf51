// The platform set up for the length of a test program, as the backend's entry point sets
// it up for the program itself. Each backend's folder defines it.
#pragma once

#include <memory>

namespace dialog_test {

class BackendSession {
  public:
    BackendSession(int& argc, char** argv);
    ~BackendSession();
    BackendSession(const BackendSession&) = delete;
    BackendSession& operator=(const BackendSession&) = delete;

  private:
    struct Platform;
    std::unique_ptr<Platform> platform_;
};

}  // namespace dialog_test
