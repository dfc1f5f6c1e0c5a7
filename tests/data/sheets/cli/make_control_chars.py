#!/usr/bin/python3
# A workbook whose texts hold the characters that would forge lines and
# columns in payroll-cli's output: a tab, a line feed, a carriage return, a
# bell and DEL (written as Excel's "_x0007_" and "_x007F_" escapes, which
# openpyxl passes through as they are) and backslashes. Writes
# control_chars.xlsx beside itself.
import os

import openpyxl

HERE = os.path.dirname(os.path.abspath(__file__))

wb = openpyxl.Workbook()
ws = wb.active
ws.title = "برگه\tیک"
ws["A1"] = "نام\tمبلغ"
ws["B1"] = "سطر یک\nسطر دو"
ws["C1"] = "بازگشت\rx"
ws["A2"] = "زنگ_x0007_و_x007F_حذف"
ws["B2"] = "C:\\حقوق\\n"
ws["C2"] = 1250000
wb.save(os.path.join(HERE, "control_chars.xlsx"))
