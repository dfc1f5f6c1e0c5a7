#!/bin/sh
while kill -0 4242 2>/dev/null; do sleep 1; done
i=0
until cp -f '/opt/payroll/temp/payroll.exe' '/opt/payroll/payroll.exe'; do i=$((i+1)); [ $i -lt 60 ] || exit 1; sleep 1; done
i=0
until cp -f '/opt/payroll/temp/bank.fr3' '/opt/payroll/reports/bank.fr3'; do i=$((i+1)); [ $i -lt 60 ] || exit 1; sleep 1; done
i=0
until cp -f '/opt/payroll/temp/readme.txt' '/opt/payroll/readme.txt'; do i=$((i+1)); [ $i -lt 60 ] || exit 1; sleep 1; done
i=0
until cp -f '/opt/payroll/temp/it'\''s.txt' '/opt/payroll/docs/it'\''s.txt'; do i=$((i+1)); [ $i -lt 60 ] || exit 1; sleep 1; done
exec '/opt/payroll/payroll'
