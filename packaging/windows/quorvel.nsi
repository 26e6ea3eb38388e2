; The per-user installer: no administrator rights, a Start menu entry, an uninstaller, and the
; .cfg association only where the user ticks it. scripts/windows builds it with makensis
; -DSTAGE=<the unpacked zip's folder> -DOUT=<the installer>.
; 64-bit, as the program: it runs where the program does, under wine64 too.
Target amd64-unicode
!include "MUI2.nsh"

Name "Quorvel"
OutFile "${OUT}"
RequestExecutionLevel user
InstallDir "$LOCALAPPDATA\Programs\Quorvel"
InstallDirRegKey HKCU "Software\Quorvel" "InstallDir"
SetCompressor /SOLID lzma

!define UNINSTALLKEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Quorvel"
!define PROGID "Quorvel.handlingcfg"

!insertmacro MUI_PAGE_LICENSE "${STAGE}\LICENSE"
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "German"

Section "Quorvel" main
    SectionIn RO
    SetShellVarContext current
    SetOutPath "$INSTDIR"
    File /r "${STAGE}\*.*"
    WriteUninstaller "$INSTDIR\uninstall.exe"
    CreateShortcut "$SMPROGRAMS\Quorvel.lnk" "$INSTDIR\quorvel.exe"
    WriteRegStr HKCU "Software\Quorvel" "InstallDir" "$INSTDIR"
    WriteRegStr HKCU "${UNINSTALLKEY}" "DisplayName" "Quorvel"
    WriteRegStr HKCU "${UNINSTALLKEY}" "DisplayVersion" "1.0"
    WriteRegStr HKCU "${UNINSTALLKEY}" "DisplayIcon" "$INSTDIR\quorvel.exe"
    WriteRegStr HKCU "${UNINSTALLKEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKCU "${UNINSTALLKEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr HKCU "${UNINSTALLKEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    WriteRegDWORD HKCU "${UNINSTALLKEY}" "NoModify" 1
    WriteRegDWORD HKCU "${UNINSTALLKEY}" "NoRepair" 1
SectionEnd

; /o: not ticked unless the user ticks it.
Section /o ".cfg-Dateien mit Quorvel öffnen" association
    WriteRegStr HKCU "Software\Classes\${PROGID}" "" "Fahrzeugwerte (handling.cfg)"
    WriteRegStr HKCU "Software\Classes\${PROGID}\DefaultIcon" "" "$INSTDIR\quorvel.exe,0"
    WriteRegStr HKCU "Software\Classes\${PROGID}\shell\open\command" "" '"$INSTDIR\quorvel.exe" "%1"'
    ReadRegStr $0 HKCU "Software\Classes\.cfg" ""
    WriteRegStr HKCU "Software\Quorvel" "PreviousCfg" "$0"
    WriteRegStr HKCU "Software\Classes\.cfg" "" "${PROGID}"
    WriteRegStr HKCU "Software\Classes\.cfg\OpenWithProgids" "${PROGID}" ""
    System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
SectionEnd

LangString DESC_main ${LANG_GERMAN} "Das Programm, mit Eintrag im Startmenü."
LangString DESC_association ${LANG_GERMAN} "Öffnet .cfg-Dateien beim Doppelklick mit Quorvel."
!insertmacro MUI_FUNCTION_DESCRIPTION_BEGIN
    !insertmacro MUI_DESCRIPTION_TEXT ${main} $(DESC_main)
    !insertmacro MUI_DESCRIPTION_TEXT ${association} $(DESC_association)
!insertmacro MUI_FUNCTION_DESCRIPTION_END

Section "Uninstall"
    SetShellVarContext current
    Delete "$SMPROGRAMS\Quorvel.lnk"
    ; The association goes only where it is still ours; what .cfg opened before comes back.
    ReadRegStr $0 HKCU "Software\Classes\.cfg" ""
    StrCmp $0 "${PROGID}" 0 notours
    ReadRegStr $1 HKCU "Software\Quorvel" "PreviousCfg"
    WriteRegStr HKCU "Software\Classes\.cfg" "" "$1"
    StrCmp $1 "" 0 notours
    DeleteRegValue HKCU "Software\Classes\.cfg" ""
notours:
    DeleteRegValue HKCU "Software\Classes\.cfg\OpenWithProgids" "${PROGID}"
    DeleteRegKey HKCU "Software\Classes\${PROGID}"
    DeleteRegKey HKCU "${UNINSTALLKEY}"
    DeleteRegKey HKCU "Software\Quorvel"
    RMDir /r "$INSTDIR"
SectionEnd
