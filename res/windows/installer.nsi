; Tessimo's installer for Windows: per user, without administrator rights, into
; %LOCALAPPDATA%\Programs\Tessimo, with a Start-menu entry and an uninstaller listed among the
; system's programs. The program's folder is its data folder (numbers3jnb.csv, Tessimo.ini); the
; uninstaller asks before it removes those. /S installs and uninstalls silently (the data stay).
; makensis -DVERSION=1.0.0 -DSOURCE=<the program folder> -DOUTFILE=<setup.exe> -DNOTICES=<text>
Target amd64-unicode  ; a 64-bit installer for a 64-bit program
ManifestDPIAware true
RequestExecutionLevel user
SetCompressor /SOLID lzma

!include "MUI2.nsh"
!include "FileFunc.nsh"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Tessimo"

Name "Tessimo ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Tessimo"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=1041 "ProductName" "Tessimo"
VIAddVersionKey /LANG=1041 "FileDescription" "Tessimo セットアップ"
VIAddVersionKey /LANG=1041 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1041 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1041 "LegalCopyright" "Copyright (c) 2026 The Tessimo developers (MIT License)"

!define MUI_ICON "${SOURCE}/tessimo.ico"
!define MUI_UNICON "${SOURCE}/tessimo.ico"
!define MUI_FINISHPAGE_RUN "$INSTDIR\Tessimo.exe"
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "${NOTICES}"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Japanese"

Section "Tessimo"
  SetShellVarContext current
  SetOutPath "$INSTDIR"
  File /r "${SOURCE}/*.*"
  WriteUninstaller "$INSTDIR\Uninstall.exe"

  CreateShortCut "$SMPROGRAMS\Tessimo.lnk" "$INSTDIR\Tessimo.exe" "" "$INSTDIR\Tessimo.exe" 0

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Tessimo"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "The Tessimo developers"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\Tessimo.exe,0"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Section "Uninstall"
  SetShellVarContext current
  Delete "$SMPROGRAMS\Tessimo.lnk"
  ; The program's own files, by name: what the player keeps there is theirs.
  !include "${FILELIST}"
  Delete "$INSTDIR\Uninstall.exe"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"

  ; The player's data: the history brought in by imports, the settings, the undo's copy.
  IfFileExists "$INSTDIR\numbers3jnb.csv" ask 0
  IfFileExists "$INSTDIR\Tessimo.ini" ask 0
  IfFileExists "$LOCALAPPDATA\Tessimo\*.*" ask done
  ask:
  MessageBox MB_YESNO|MB_ICONQUESTION|MB_DEFBUTTON2 \
    "取り込んだ当せんデータと設定 (numbers3jnb.csv、Tessimo.ini) も削除しますか?$\r$\n「いいえ」を選ぶと残します。" \
    /SD IDNO IDNO done
  Delete "$INSTDIR\numbers3jnb.csv"
  Delete "$INSTDIR\numbers3jnb.csv.previous"
  Delete "$INSTDIR\numbers3jnb.csv.undo"
  Delete "$INSTDIR\Tessimo.ini"
  RMDir /r "$LOCALAPPDATA\Tessimo"
  done:
  RMDir "$INSTDIR"
SectionEnd
