; Inno Setup 6 script of the Windows installer (docs/windows.md):
;   ISCC.exe /DSourceDir=dist\payroll /DAppVersion=0.1.0 packaging\windows\payroll.iss
; The program folder holds payroll.db and is rewritten by the internet update,
; so it is installed where the clerks can write, not under Program Files.

#ifndef SourceDir
  #define SourceDir "..\..\dist\payroll"
#endif
#ifndef AppVersion
  #define AppVersion "0.1.0"
#endif

[Setup]
AppId={{6C1F4A52-8E0B-4C8E-9C51-2B7A0D4E9F10}
AppName=Payroll
AppVersion={#AppVersion}
DefaultDirName=C:\Payroll
DisableProgramGroupPage=yes
PrivilegesRequired=admin
OutputBaseFilename=payroll-setup
Compression=lzma2
SolidCompression=yes
ArchitecturesAllowed=x64compatible
ArchitecturesInstallIn64BitMode=x64compatible
LanguageDetectionMethod=none

[Dirs]
; Clerks run the program as ordinary users: they write payroll.db, temp\ and the templates.
Name: "{app}"; Permissions: users-modify

[Files]
Source: "{#SourceDir}\*"; DestDir: "{app}"; Excludes: "payroll.db"; Flags: recursesubdirs ignoreversion
; An existing database is the office's data: never replaced (the program upgrades its schema).
Source: "{#SourceDir}\payroll.db"; DestDir: "{app}"; Flags: onlyifdoesntexist uninsneveruninstall

[Icons]
Name: "{autodesktop}\Payroll"; Filename: "{app}\payroll.exe"; WorkingDir: "{app}"
Name: "{autoprograms}\Payroll"; Filename: "{app}\payroll.exe"; WorkingDir: "{app}"

[Run]
Filename: "{app}\payroll.exe"; Description: "Start the program"; Flags: nowait postinstall skipifsilent
