; The Windows installer: the program, its libraries, default skins and sounds under Program Files, the demo
; event, a Start-menu entry with the icon, and an uninstaller listed under Apps.
; makensis -DVERSION=1.0.0.1 -DSTAGE=<the program's folder> -DDEMO=<the demo event> -DOUTFILE=<setup.exe> installer.nsi
Target amd64-unicode ; a 64-bit installer for the 64-bit program (it runs where wine64 alone runs)
SetCompressor /SOLID lzma
RequestExecutionLevel admin
ManifestDPIAware true

!include "MUI2.nsh"

Name "Vantor ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\Vantor"
InstallDirRegKey HKLM "Software\Vantor" "InstallDir"
BrandingText "Vantor ${VERSION}"

!define MUI_ICON "${STAGE}\vantor.ico"
!define MUI_UNICON "${STAGE}\vantor.ico"
!define MUI_FINISHPAGE_SHOWREADME "$INSTDIR\README.txt"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
; The first language is the one a Windows in any other language gets: English.
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "SimpChinese"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Vantor"

Section "Vantor"
  SetShellVarContext all
  SetOutPath "$INSTDIR"
  File /r "${STAGE}\*"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  ; The demo event goes where everyone can write: the record is written into the event's folder.
  SetOutPath "$DOCUMENTS\Vantor\demo"
  File /r "${DEMO}\*"
  ; The shortcuts start in the demo event; an event folder dropped on either runs that event.
  CreateShortcut "$SMPROGRAMS\Vantor.lnk" "$INSTDIR\vantor.exe" "" "$INSTDIR\vantor.ico"
  CreateShortcut "$DESKTOP\Vantor.lnk" "$INSTDIR\vantor.exe" "" "$INSTDIR\vantor.ico"
  SetOutPath "$INSTDIR"
  WriteRegStr HKLM "Software\Vantor" "InstallDir" "$INSTDIR"
  ; The uninstaller speaks the language the installer spoke.
  WriteRegStr HKLM "Software\Vantor" "Language" "$LANGUAGE"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Vantor"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "Vantor"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\vantor.ico"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Function un.onInit
  ReadRegStr $0 HKLM "Software\Vantor" "Language"
  StrCmp $0 "" +2
  StrCpy $LANGUAGE $0
FunctionEnd

Section "Uninstall"
  SetShellVarContext all
  Delete "$SMPROGRAMS\Vantor.lnk"
  Delete "$DESKTOP\Vantor.lnk"
  ; The program's own files only: an event folder, with its results, is the organiser's.
  RMDir /r "$INSTDIR\skins"
  RMDir /r "$INSTDIR\locale"
  RMDir /r "$INSTDIR\sounds"
  RMDir /r "$INSTDIR\licences"
  Delete "$INSTDIR\*.dll"
  Delete "$INSTDIR\vantor.exe"
  Delete "$INSTDIR\vantor.ico"
  Delete "$INSTDIR\README.txt"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  ; What the program kept for the user who ran it: the thumbnail cache and the last event folder
  ; chosen. The event folders themselves stay.
  SetShellVarContext current
  RMDir /r "$LOCALAPPDATA\vantor"
  RMDir /r "$APPDATA\vantor"
  SetShellVarContext all
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
  DeleteRegKey HKLM "Software\Vantor"
SectionEnd
