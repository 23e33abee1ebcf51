/*
 * Changes an environment variable and puts the earlier state back; a null value means removal,
 * which _putenv_s performs when given an empty string.
 */
#include "scoped_env.h"

#include <cstdlib>

namespace test_support {

namespace {

void setVariable(const char* name, const char* value) {
#ifdef _WIN32
    _putenv_s(name, value != nullptr ? value : "");
#else
    if (value != nullptr) {
        setenv(name, value, 1);
    } else {
        unsetenv(name);
    }
#endif
}

}  // namespace

ScopedEnv::ScopedEnv(const char* name, const std::string& value) : name_(name) {
    // Copied before the change, which may overwrite the storage getenv points to.
    if (const char* old = std::getenv(name)) {
        old_ = old;
    }
    setVariable(name, value.c_str());
}

ScopedEnv::~ScopedEnv() {
    setVariable(name_, old_ ? old_->c_str() : nullptr);
}

}  // namespace test_support
