; The Windows installer of the phone book: one per-machine installation under Program Files, a Start-menu
; shortcut, and an uninstaller that Add/Remove Programs lists. /S installs and uninstalls without a word.
; Neither replaces nor removes the program while a copy of it runs: they ask for it to be closed, and fail
; (exit code 2, nothing changed) when silent.
;   makensis -INPUTCHARSET UTF8 -DVERSION=1.0.0.0 -DVERSION_MAJOR=1 -DVERSION_MINOR=0 -DEXE=phonebook.exe \
;            [-DEXE64=phonebook64.exe] -DICON=MAINICON.ico -DOUTFILE=phonebook-1.0.0.0-setup.exe phonebook.nsi
; With EXE64 the 64-bit program goes onto 64-bit Windows, into the 64-bit Program Files and registry, and the
; 32-bit one elsewhere.
; packaging/win32/CMakeLists.txt runs it in every Windows build.
Unicode true
SetCompressor /SOLID lzma
RequestExecutionLevel admin
ManifestDPIAware true

!include "FileFunc.nsh"
!include "LogicLib.nsh"
!include "MUI2.nsh"
!include "x64.nsh"

!define PRODUCT "전화번호부"
!define PUBLISHER "Phonebook"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Phonebook"
; The window class of the program's main window, which every running copy has.
!define WINDOW_CLASS "PhonebookForm"
; What the script's own failure exits with (the system's convention: 1 is the user's cancel).
!define EXIT_IN_USE 2

Name "${PRODUCT}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES\Phonebook"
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

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
; The last page offers to start the program at once.
!define MUI_FINISHPAGE_RUN "$INSTDIR\phonebook.exe"
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Korean"

; Waits until no copy of the program runs, asking the user to close it (Retry/Cancel); a cancel, or any copy
; in silent mode, ends the run here with EXIT_IN_USE. A copy shows itself by its window or, before it has
; one, by its file, which the system will not open for writing while it runs.
!macro ENSURE_NOT_RUNNING PREFIX
Function ${PREFIX}EnsureNotRunning
    check:
    FindWindow $0 "${WINDOW_CLASS}"
    ${If} $0 == 0
        ${IfNot} ${FileExists} "$INSTDIR\phonebook.exe"
            Return
        ${EndIf}
        ClearErrors
        FileOpen $1 "$INSTDIR\phonebook.exe" a
        ${IfNot} ${Errors}
            FileClose $1
            Return
        ${EndIf}
    ${EndIf}
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "${PRODUCT}가 실행 중입니다.$\r$\n$\r$\n\
        프로그램을 닫은 다음 [다시 시도]를 누르십시오. [취소]를 누르면 아무것도 바꾸지 않고 끝냅니다." \
        /SD IDCANCEL IDRETRY check
    SetErrorLevel ${EXIT_IN_USE}
    Quit
FunctionEnd
!macroend
!insertmacro ENSURE_NOT_RUNNING ""
!insertmacro ENSURE_NOT_RUNNING "un."

; The 64-bit program's place and registry on 64-bit Windows; the 32-bit one's elsewhere. A path chosen in an
; earlier installation is kept.
!macro USE_PLATFORM
!ifdef EXE64
    ${If} ${RunningX64}
        SetRegView 64
    ${EndIf}
!endif
!macroend

Function .onInit
    !insertmacro USE_PLATFORM
!ifdef EXE64
    ${If} ${RunningX64}
        StrCpy $INSTDIR "$PROGRAMFILES64\Phonebook"
    ${EndIf}
!endif
    ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "InstallLocation"
    ${If} $0 != ""
        StrCpy $INSTDIR $0
    ${EndIf}
FunctionEnd

Function un.onInit
    !insertmacro USE_PLATFORM
FunctionEnd

Section "Install"
    ; Before anything changes.
    Call EnsureNotRunning
    SetShellVarContext all
    SetOutPath "$INSTDIR"
!ifdef EXE64
    ${If} ${RunningX64}
        File "/oname=phonebook.exe" "${EXE64}"
    ${Else}
        File "/oname=phonebook.exe" "${EXE}"
    ${EndIf}
!else
    File "/oname=phonebook.exe" "${EXE}"
!endif
    WriteUninstaller "$INSTDIR\uninstall.exe"
    ; The shortcut's icon is the program's own first icon, MAINICON.
    CreateShortcut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\phonebook.exe" "" "$INSTDIR\phonebook.exe" 0

    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "VersionMajor" ${VERSION_MAJOR}
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "VersionMinor" ${VERSION_MINOR}
    ; YYYYMMDD, the day of this installation.
    ${GetTime} "" "L" $0 $1 $2 $3 $4 $5 $6
    WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallDate" "$2$1$0"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\phonebook.exe,0"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    ; In place (_?=): started otherwise, the uninstaller hands over to a copy of itself and exits at once,
    ; so that its caller would never learn whether the uninstall failed.
    WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe" _?=$INSTDIR'
    WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S _?=$INSTDIR'
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
    ; In kilobytes, as Add/Remove Programs shows it.
    ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Section "Uninstall"
    Call un.EnsureNotRunning
    ; The program goes first: were it to stay, nothing left could remove it.
    Delete "$INSTDIR\phonebook.exe"
    ${If} ${FileExists} "$INSTDIR\phonebook.exe"
        MessageBox MB_OK|MB_ICONSTOP "$INSTDIR\phonebook.exe 파일을 지울 수 없어 제거하지 않았습니다." /SD IDOK
        SetErrorLevel ${EXIT_IN_USE}
        Quit
    ${EndIf}
    SetShellVarContext all
    Delete "$SMPROGRAMS\${PRODUCT}.lnk"
    DeleteRegKey HKLM "${UNINSTALL_KEY}"
    Delete "$INSTDIR\uninstall.exe"
    ; Only if empty: whatever else the user put there stays.
    RMDir "$INSTDIR"
    ; Run in place, the uninstaller's own file cannot go while it runs: a hidden command processor removes
    ; it, and the folder if that is then empty, once it has ended. Neither may stand in the folder.
    ${If} ${FileExists} "$INSTDIR\uninstall.exe"
        SetOutPath "$TEMP"
        ExecShell "" "$SYSDIR\cmd.exe" '/d /q /c cd /d "$TEMP" & \
            for /l %i in (1,1,100) do (del "$INSTDIR\uninstall.exe" >nul 2>&1 & \
            if not exist "$INSTDIR\uninstall.exe" (rmdir "$INSTDIR" >nul 2>&1 & exit) & ping -n 2 127.0.0.1 >nul)' SW_HIDE
    ${EndIf}
SectionEnd
