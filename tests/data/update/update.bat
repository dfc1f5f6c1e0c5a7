@echo off
"%SystemRoot%\System32\chcp.com" 65001 >nul
set tries=0
:delete_file1
del "C:\Payroll\payroll.exe"
if not exist "C:\Payroll\payroll.exe" goto copy_file1
set /a tries+=1
if %tries% geq 120 goto not_replaced
"%SystemRoot%\System32\ping.exe" -n 2 127.0.0.1 >nul
goto delete_file1
:copy_file1
copy "C:\Payroll\temp\payroll.exe" "C:\Payroll\payroll.exe"
set tries=0
:delete_file2
del "C:\Payroll\reports\bank.fr3"
if not exist "C:\Payroll\reports\bank.fr3" goto copy_file2
set /a tries+=1
if %tries% geq 120 goto not_replaced
"%SystemRoot%\System32\ping.exe" -n 2 127.0.0.1 >nul
goto delete_file2
:copy_file2
copy "C:\Payroll\temp\bank.fr3" "C:\Payroll\reports\bank.fr3"
set tries=0
:delete_file3
del "C:\Payroll\readme.txt"
if not exist "C:\Payroll\readme.txt" goto copy_file3
set /a tries+=1
if %tries% geq 120 goto not_replaced
"%SystemRoot%\System32\ping.exe" -n 2 127.0.0.1 >nul
goto delete_file3
:copy_file3
copy "C:\Payroll\temp\readme.txt" "C:\Payroll\readme.txt"
set tries=0
:delete_file4
del "C:\Payroll\docs\it's.txt"
if not exist "C:\Payroll\docs\it's.txt" goto copy_file4
set /a tries+=1
if %tries% geq 120 goto not_replaced
"%SystemRoot%\System32\ping.exe" -n 2 127.0.0.1 >nul
goto delete_file4
:copy_file4
copy "C:\Payroll\temp\it's.txt" "C:\Payroll\docs\it's.txt"
"C:\Payroll\payroll.exe"
exit /b 0
:not_replaced
> "C:\Payroll\update_failed.txt" echo بروز رساني کامل نشد: يکي از فايل هاي برنامه پس از دو دقيقه هنوز باز بود و جايگزين نشد. همه برنامه ها را ببنديد و بروز رساني را دوباره اجرا کنيد.
start "" "%SystemRoot%\System32\notepad.exe" "C:\Payroll\update_failed.txt"
"C:\Payroll\payroll.exe"
