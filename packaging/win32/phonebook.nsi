; The Windows installer of the phone book: the program, a Start-menu shortcut, and an uninstaller that
; Add/Remove Programs lists; for the user alone (%LOCALAPPDATA%\Programs, HKCU) unless the user is an
; administrator or /ALLUSERS asks for all users (Program Files, HKLM); /CURRENTUSER asks for the user alone.
; /S installs and uninstalls without a word. Neither replaces nor removes the program while a copy of it
; runs: they ask for it to be closed, and fail (exit code 2, nothing changed) when silent. An installation
; that cannot make its shortcut or its entry takes back what it did (exit code 3); one that may not be made
; (all users without administrator rights, or the user alone over an installation for all) changes nothing
; (exit code 4).
;   makensis -INPUTCHARSET UTF8 -DVERSION=1.0.0.0 -DVERSION_MAJOR=1 -DVERSION_MINOR=0 -DEXE=phonebook.exe \
;            [-DEXE64=phonebook64.exe] -DICON=MAINICON.ico -DOUTFILE=phonebook-1.0.0.0-setup.exe \
;            -DUNINSTALLER_SIZE=uninstaller.size phonebook.nsi
; UNINSTALLER_SIZE names a file where each run notes the uninstaller's size, which the next run adds to the
; space the installer asks for: run it twice.
; With EXE64 the 64-bit program goes onto 64-bit Windows, into the 64-bit Program Files and registry, and the
; 32-bit one elsewhere.
; packaging/win32/CMakeLists.txt runs it in every Windows build.
Unicode true
SetCompressor /SOLID lzma
; An administrator is asked to elevate, a standard user installs for themself without being asked.
RequestExecutionLevel highest
ManifestDPIAware true

!include "FileFunc.nsh"
!include "LogicLib.nsh"
!include "MUI2.nsh"
!include "Sections.nsh"
!include "x64.nsh"

!define PRODUCT "전화번호부"
!define PUBLISHER "Phonebook"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Phonebook"
; The window class of the program's main window, which every running copy has.
!define WINDOW_CLASS "PhonebookForm"
; What the script's own failures exit with (the system's convention: 1 is the user's cancel).
!define EXIT_IN_USE 2
!define EXIT_NOT_INSTALLED 3
!define EXIT_NOT_ALLOWED 4

Name "${PRODUCT}"
OutFile "${OUTFILE}"
BrandingText "${PRODUCT} ${VERSION}"
ShowInstDetails nevershow
!uninstfinalize 'stat -c %s "%1" > "${UNINSTALLER_SIZE}"'
; In kilobytes, rounded up as the installer rounds a file's size; nothing before the size is known.
!define /math UNINSTALLER_KB 0 + 0
!if /FileExists "${UNINSTALLER_SIZE}"
    !define /redef /file UNINSTALLER_BYTES "${UNINSTALLER_SIZE}"
    !define /redef /math UNINSTALLER_KB ${UNINSTALLER_BYTES} + 1023
    !define /redef /math UNINSTALLER_KB ${UNINSTALLER_KB} / 1024
!endif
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
; Cancel asks first.
!define MUI_ABORTWARNING
!define MUI_UNABORTWARNING
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
; The last page offers to start the program at once, as the user.
!define MUI_FINISHPAGE_RUN
!define MUI_FINISHPAGE_RUN_FUNCTION StartProgram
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
    ; The buttons' captions are the system's, in its language: the text names the actions, not the captions.
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "${PRODUCT}가 실행 중입니다.$\r$\n$\r$\n\
        프로그램을 닫은 다음 다시 시도하십시오. 취소하면 아무것도 바꾸지 않고 끝냅니다." \
        /SD IDCANCEL IDRETRY check
    SetErrorLevel ${EXIT_IN_USE}
    Quit
FunctionEnd
!macroend
!insertmacro ENSURE_NOT_RUNNING ""
!insertmacro ENSURE_NOT_RUNNING "un."

; The 64-bit program's registry on 64-bit Windows; the 32-bit one's elsewhere.
!macro USE_PLATFORM
!ifdef EXE64
    ${If} ${RunningX64}
        SetRegView 64
    ${EndIf}
!endif
!macroend

Var Administrator ; 1 when the installer runs with an administrator's rights

Function .onInit
    !insertmacro USE_PLATFORM
    UserInfo::GetAccountType
    Pop $0
    StrCpy $Administrator 0
    ${If} $0 == "Admin"
        StrCpy $Administrator 1
    ${EndIf}
    ${GetParameters} $1
    ClearErrors
    ${GetOptions} $1 "/ALLUSERS" $2
    ${IfNot} ${Errors}
        ${If} $Administrator == 0
            MessageBox MB_OK|MB_ICONSTOP "모든 사용자용으로 설치하려면 관리자 권한이 필요합니다." /SD IDOK
            SetErrorLevel ${EXIT_NOT_ALLOWED}
            Quit
        ${EndIf}
        StrCpy $0 all
    ${Else}
        ClearErrors
        ${GetOptions} $1 "/CURRENTUSER" $2
        ${If} ${Errors}
        ${AndIf} $Administrator == 1
            StrCpy $0 all
        ${Else}
            StrCpy $0 current
        ${EndIf}
    ${EndIf}
    ${If} $0 == all
        SetShellVarContext all
        StrCpy $INSTDIR "$PROGRAMFILES\Phonebook"
!ifdef EXE64
        ${If} ${RunningX64}
            StrCpy $INSTDIR "$PROGRAMFILES64\Phonebook"
        ${EndIf}
!endif
    ${Else}
        ; An installation for all users stays the one installation: the user's own would hide neither its
        ; shortcut nor its entry, and an uninstall of one would leave the other's.
        ReadRegStr $2 HKLM "${UNINSTALL_KEY}" "InstallLocation"
        ${If} $2 != ""
            MessageBox MB_OK|MB_ICONSTOP "${PRODUCT}가 이 컴퓨터의 모든 사용자용으로 이미 설치되어 있습니다($2).$\r$\n$\r$\n\
                관리자 권한으로 설치하거나, 먼저 제거한 다음 설치하십시오." /SD IDOK
            SetErrorLevel ${EXIT_NOT_ALLOWED}
            Quit
        ${EndIf}
        SetShellVarContext current
        StrCpy $INSTDIR "$LOCALAPPDATA\Programs\Phonebook"
    ${EndIf}
    ; A path chosen in an earlier installation is kept.
    ReadRegStr $2 SHCTX "${UNINSTALL_KEY}" "InstallLocation"
    ${If} $2 != ""
        StrCpy $INSTDIR $2
    ${EndIf}
    Call SelectProgram
FunctionEnd

; An installer run by an administrator runs elevated: the program is started by the shell, as the user.
Function StartProgram
    ${If} $Administrator == 1
        Exec '"$WINDIR\explorer.exe" "$INSTDIR\phonebook.exe"'
    ${Else}
        Exec '"$INSTDIR\phonebook.exe"'
    ${EndIf}
FunctionEnd

Function un.onInit
    !insertmacro USE_PLATFORM
    ; The installation for all users is the one whose entry HKLM holds.
    ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "InstallLocation"
    ${If} $0 == $INSTDIR
        SetShellVarContext all
    ${Else}
        SetShellVarContext current
    ${EndIf}
FunctionEnd

Var Upgrade ; 1 when an installation was there before this one

; Takes back what this installation did, says why it stopped ($0) and ends with EXIT_NOT_INSTALLED: an
; upgrade gets its earlier program back, a new installation leaves nothing.
Function RollBack
    Delete "$INSTDIR\phonebook.exe"
    ${If} $Upgrade == 1
        Rename "$INSTDIR\phonebook.exe.previous" "$INSTDIR\phonebook.exe"
    ${Else}
        Delete "$SMPROGRAMS\${PRODUCT}.lnk"
        DeleteRegKey SHCTX "${UNINSTALL_KEY}"
        Delete "$INSTDIR\uninstall.exe"
        ; Not the folder the installer works in, which cannot go.
        SetOutPath "$TEMP"
        RMDir "$INSTDIR"
    ${EndIf}
    MessageBox MB_OK|MB_ICONSTOP "$0$\r$\n$\r$\n설치하지 않았습니다." /SD IDOK
    SetErrorLevel ${EXIT_NOT_INSTALLED}
    Quit
FunctionEnd

Section "-Prepare"
    ; Before anything changes.
    Call EnsureNotRunning
    StrCpy $Upgrade 0
    ReadRegStr $0 SHCTX "${UNINSTALL_KEY}" "InstallLocation"
    ${If} $0 != ""
    ${AndIf} ${FileExists} "$INSTDIR\phonebook.exe"
        StrCpy $Upgrade 1
        Delete "$INSTDIR\phonebook.exe.previous"
        Rename "$INSTDIR\phonebook.exe" "$INSTDIR\phonebook.exe.previous"
    ${EndIf}
    SetOutPath "$INSTDIR"
SectionEnd

Section "-Program" PROGRAM32
    File "/oname=phonebook.exe" "${EXE}"
SectionEnd

!ifdef EXE64
Section "-Program64" PROGRAM64
    File "/oname=phonebook.exe" "${EXE64}"
SectionEnd
!endif

; Only this machine's program is installed, and counts towards the space asked for.
Function SelectProgram
!ifdef EXE64
    ${If} ${RunningX64}
        !insertmacro UnselectSection ${PROGRAM32}
    ${Else}
        !insertmacro UnselectSection ${PROGRAM64}
    ${EndIf}
!endif
FunctionEnd

Section "-Register"
    ; The uninstaller it writes.
    AddSize ${UNINSTALLER_KB}
    ClearErrors
    WriteUninstaller "$INSTDIR\uninstall.exe"
    ${If} ${Errors}
        StrCpy $0 "제거 프로그램을 쓸 수 없습니다: $INSTDIR\uninstall.exe"
        Call RollBack
    ${EndIf}
    ; The shortcut's icon is the program's own first icon, MAINICON.
    CreateShortcut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\phonebook.exe" "" "$INSTDIR\phonebook.exe" 0
    ${If} ${Errors}
    ${OrIfNot} ${FileExists} "$SMPROGRAMS\${PRODUCT}.lnk"
        StrCpy $0 "시작 메뉴에 바로 가기를 만들 수 없습니다: $SMPROGRAMS\${PRODUCT}.lnk"
        Call RollBack
    ${EndIf}

    ClearErrors
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "VersionMajor" ${VERSION_MAJOR}
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "VersionMinor" ${VERSION_MINOR}
    ; YYYYMMDD, the day of this installation.
    ${GetTime} "" "L" $3 $4 $5 $6 $7 $8 $9
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallDate" "$5$4$3"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\phonebook.exe,0"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    ; In place (_?=): started otherwise, the uninstaller hands over to a copy of itself and exits at once,
    ; so that its caller would never learn whether the uninstall failed.
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe" _?=$INSTDIR'
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S _?=$INSTDIR'
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
    ; In kilobytes, as Add/Remove Programs shows it: the program and the uninstaller, not the earlier program
    ; kept until this installation is complete.
    ${GetSize} "$INSTDIR" "/M=phonebook.exe /S=0K /G=0" $3 $4 $5
    ${GetSize} "$INSTDIR" "/M=uninstall.exe /S=0K /G=0" $6 $4 $5
    IntOp $3 $3 + $6
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" $3
    ${If} ${Errors}
        StrCpy $0 "프로그램 추가/제거 목록에 항목을 기록할 수 없습니다: ${UNINSTALL_KEY}"
        Call RollBack
    ${EndIf}
    Delete "$INSTDIR\phonebook.exe.previous"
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
    Delete "$SMPROGRAMS\${PRODUCT}.lnk"
    DeleteRegKey SHCTX "${UNINSTALL_KEY}"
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
