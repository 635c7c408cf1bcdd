; The Windows installer of the phone book: one per-machine installation under Program Files, a Start-menu
; shortcut, and an uninstaller that Add/Remove Programs lists. /S installs and uninstalls without a word.
;   makensis -INPUTCHARSET UTF8 -DVERSION=1.0.0.0 -DEXE=phonebook.exe -DICON=MAINICON.ico \
;            -DOUTFILE=phonebook-1.0.0.0-setup.exe phonebook.nsi
; packaging/win32/CMakeLists.txt runs it in every Windows build.
Unicode true
SetCompressor /SOLID lzma
RequestExecutionLevel admin
ManifestDPIAware true

!include "FileFunc.nsh"
!include "LogicLib.nsh"

!define PRODUCT "전화번호부"
!define PUBLISHER "Phonebook"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Phonebook"

Name "${PRODUCT}"
OutFile "${OUTFILE}"
Icon "${ICON}"
UninstallIcon "${ICON}"
InstallDir "$PROGRAMFILES\Phonebook"
; A path chosen in an earlier installation is kept.
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
ShowInstDetails nevershow
ShowUninstDetails nevershow

VIProductVersion "${VERSION}"
VIFileVersion "${VERSION}"
VIAddVersionKey /LANG=1042 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=1042 "FileDescription" "${PRODUCT} 설치"
VIAddVersionKey /LANG=1042 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1042 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1042 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=1042 "LegalCopyright" ""

LoadLanguageFile "${NSISDIR}\Contrib\Language files\Korean.nlf"

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Section "Install"
    SetShellVarContext all
    SetOutPath "$INSTDIR"
    File "/oname=phonebook.exe" "${EXE}"
    WriteUninstaller "$INSTDIR\uninstall.exe"
    ; The shortcut's icon is the program's own first icon, MAINICON.
    CreateShortcut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\phonebook.exe" "" "$INSTDIR\phonebook.exe" 0

    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\phonebook.exe,0"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
    ; In kilobytes, as Add/Remove Programs shows it.
    ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Section "Uninstall"
    SetShellVarContext all
    Delete "$SMPROGRAMS\${PRODUCT}.lnk"
    Delete "$INSTDIR\phonebook.exe"
    ; This runs from a copy of the uninstaller that the one started made in the
    ; temporary folder; until that one has ended, its file is in use and will
    ; not go. Give it a few seconds rather than leave it behind.
    StrCpy $0 0
    ${Do}
        ClearErrors
        Delete "$INSTDIR\uninstall.exe"
        ${IfNot} ${Errors}
            ${ExitDo}
        ${EndIf}
        IntOp $0 $0 + 1
        ${If} $0 >= 50
            ${ExitDo}
        ${EndIf}
        Sleep 100
    ${Loop}
    ; Only if empty: whatever else the user put there stays.
    RMDir "$INSTDIR"
    DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
