// CFileDialog: the platform's standard dialog for choosing a file to open.
#pragma once

#include <string>

#include "platform.h"

class CWnd;

class CFileDialog {
  public:
    // filter: pairs of a name and its patterns (separated by ';'), each part ended by '|',
    // the whole ended by one more '|': "Thesauri (*.lzma;*.dat)|*.lzma;*.dat|All files
    // (*.*)|*.*||". A pair without patterns is left out; "*.*" stands for every file.
    // title: the dialog's caption, Windows-1252; null for the platform's own.
    explicit CFileDialog(const char* filter, CWnd* parentWnd = nullptr,
                         const char* title = nullptr);

    // Shows the dialog, which blocks the parent window while it is up. Returns IDOK when an
    // existing file was chosen, IDCANCEL when the dialog was closed without one.
    int DoModal();

    // The chosen file's full path, UTF-8 on Windows and the file system's bytes elsewhere;
    // empty before DoModal returned IDOK.
    std::string GetPathName() const { return path_; }

  private:
    std::string filter_;
    CWnd* parent_;
    std::string title_;
    std::string path_;
};
