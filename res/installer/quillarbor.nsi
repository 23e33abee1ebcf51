; The Windows setup program: Quillarbor.exe, quillarbor-cli.exe, termData.lzma,
; Quillarbor.chm and LICENSE into Program Files\Quillarbor, a Start-menu shortcut that starts
; the program in that folder (it opens its data and its help by plain name), a second one,
; "Look up in Quillarbor", that looks up the clipboard's word on a key, an entry in Apps &
; features and an uninstaller that takes all of it away again, with the uninstalling user's
; cache. The finish page offers to start the program. /S installs and uninstalls silently,
; and a silent install starts nothing.
;
;   makensis -DVERSION=3.2.1 -DFILES=DIR -DICON=FILE -DOUTFILE=FILE quillarbor.nsi
;
; DIR holds the five files (LICENSE with CR LF line ends, also shown on the licence page);
; ICON is the program's icon as an .ico file. The same files give the same setup program:
; it records no file times (SetDateSave off: installed files get the time of the install).

Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel admin
SetDateSave off

!define NAME "Quillarbor"
!define PUBLISHER "The Quillarbor developers"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${NAME}"
!define LOOKUP_NAME "Look up in ${NAME}"
; The look-up shortcut's key. Shift with Ctrl types nothing on any common layout (Ctrl with Alt
; is AltGr on many European keyboards, where Ctrl+Alt+Q types @), and F7 is the key that
; office programs give their thesaurus.
!define LOOKUP_KEY "CONTROL|SHIFT|F7"
!define LOOKUP_KEY_TEXT "Ctrl+Shift+F7"

Name "${NAME} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\${NAME}"
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
Icon "${ICON}"
UninstallIcon "${ICON}"
ShowInstDetails show
ShowUninstDetails show

VIProductVersion "${VERSION}.0"
VIAddVersionKey "ProductName" "${NAME}"
VIAddVersionKey "CompanyName" "${PUBLISHER}"
VIAddVersionKey "FileDescription" "${NAME} setup"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "LegalCopyright" "MIT License; thesaurus data in the public domain"

!include "LogicLib.nsh"
!include "MUI2.nsh"
!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "${FILES}\LICENSE"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
; A box "Run Quillarbor", ticked; the page, and so the start, never comes in a silent install.
!define MUI_FINISHPAGE_RUN
!define MUI_FINISHPAGE_RUN_FUNCTION StartProgram
!define MUI_FINISHPAGE_TEXT "${NAME} has been installed.$\r$\n$\r$\nTo look up a word from any \
program, copy it and press ${LOOKUP_KEY_TEXT}: the Start-menu shortcut \
$\"${LOOKUP_NAME}$\" has that key, and its Properties change it."
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

; The 64-bit views of the registry and of the Start menu for all users.
Function .onInit
  SetRegView 64
  SetShellVarContext all
FunctionEnd

Function un.onInit
  SetRegView 64
  SetShellVarContext all
FunctionEnd

; The program as the Start-menu shortcut starts it: in its own folder (with the setup's rights,
; an administrator's, which it does not need; it writes only the user's own cache).
Function StartProgram
  SetOutPath "$INSTDIR"
  Exec '"$INSTDIR\Quillarbor.exe"'
FunctionEnd

Section "Quillarbor"
  SetOutPath "$INSTDIR"
  File "${FILES}\Quillarbor.exe"
  File "${FILES}\quillarbor-cli.exe"
  File "${FILES}\termData.lzma"
  File "${FILES}\Quillarbor.chm"
  File "${FILES}\LICENSE"
  WriteUninstaller "$INSTDIR\Uninstall.exe"

  ; CreateShortCut takes the current output folder as the shortcut's working folder: the
  ; user's own folder, as the system's Command Prompt shortcut has it, and not the program's,
  ; where the installed termData.lzma would come before the thesaurus the user chose last.
  ; The program finds its own folder by its path; the shell expands the variable at the start.
  StrCpy $OUTDIR "%USERPROFILE%"
  CreateShortCut "$SMPROGRAMS\${NAME}.lnk" "$INSTDIR\Quillarbor.exe" "" \
    "$INSTDIR\Quillarbor.exe" 0 SW_SHOWNORMAL "" "Offline thesaurus"
  ; The clipboard's first line, handed to the window that is open or looked up in a new one.
  CreateShortCut "$SMPROGRAMS\${LOOKUP_NAME}.lnk" "$INSTDIR\Quillarbor.exe" "--clipboard" \
    "$INSTDIR\Quillarbor.exe" 0 SW_SHOWNORMAL "${LOOKUP_KEY}" \
    "Look up the copied word in ${NAME}"

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${NAME}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\Quillarbor.exe,0"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  ; Apps & features shows the size in KiB.
  SectionGetSize 0 $0
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Section "Uninstall"
  Delete "$INSTDIR\Quillarbor.exe"
  Delete "$INSTDIR\quillarbor-cli.exe"
  Delete "$INSTDIR\termData.lzma"
  Delete "$INSTDIR\Quillarbor.chm"
  Delete "$INSTDIR\LICENSE"
  Delete "$INSTDIR\Uninstall.exe"
  ; The program writes nothing into its folder, so it is empty now.
  RMDir "$INSTDIR"
  Delete "$SMPROGRAMS\${NAME}.lnk"
  Delete "$SMPROGRAMS\${LOOKUP_NAME}.lnk"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"

  ; The cache both programs keep in %LOCALAPPDATA%\Quillarbor, of the user who uninstalls.
  ; In the all-users context $LOCALAPPDATA is ProgramData: the current user's context for
  ; this step only. An unknown folder leaves it alone rather than reach "\Quillarbor".
  SetShellVarContext current
  ${If} $LOCALAPPDATA != ""
    RMDir /r "$LOCALAPPDATA\${NAME}"
  ${EndIf}
  SetShellVarContext all
SectionEnd
