:delete_file1
del "C:\Payroll\payroll.exe"
if exist "C:\Payroll\payroll.exe" goto delete_file1
del "C:\Payroll\payroll.exe"
copy "C:\Payroll\temp\payroll.exe" "C:\Payroll\payroll.exe"
:delete_file2
del "C:\Payroll\reports\bank.fr3"
if exist "C:\Payroll\reports\bank.fr3" goto delete_file2
del "C:\Payroll\reports\bank.fr3"
copy "C:\Payroll\temp\bank.fr3" "C:\Payroll\reports\bank.fr3"
:delete_file3
del "C:\Payroll\readme.txt"
if exist "C:\Payroll\readme.txt" goto delete_file3
del "C:\Payroll\readme.txt"
copy "C:\Payroll\temp\readme.txt" "C:\Payroll\readme.txt"
:delete_file4
del "C:\Payroll\docs\it's.txt"
if exist "C:\Payroll\docs\it's.txt" goto delete_file4
del "C:\Payroll\docs\it's.txt"
copy "C:\Payroll\temp\it's.txt" "C:\Payroll\docs\it's.txt"
"C:\Payroll\payroll.exe"
