-- Workshop 2 of the benchmark and its payment-list columns in gen_payroll.py's
-- workbook; bank 3 (refah_kart) with the branch its records need.
insert into site(site_code, bime_no, site_name, sheet_index, start_no, end_no) values (2, '9876543210', 'کارگاه محک', 1, 4, 10003);
insert into dskwor(site_code, line_no, bime_field, descr, excel_col, enabled, for_paylist) values
  (2, 1, 'EMP_NO', '', 'A', 1, 1),
  (2, 2, 'DSW_FNAME', '', 'C', 1, 1),
  (2, 3, 'DSW_LNAME', '', 'D', 1, 1),
  (2, 4, 'DSW_DNAME', '', 'E', 1, 1),
  (2, 5, 'DSW_IDNO', '', 'F', 1, 1),
  (2, 6, 'PER_NATCOD', '', 'X', 1, 1),
  (2, 7, 'BANK_ACC', '', 'B', 1, 1),
  (2, 8, 'BANK_KART', '', 'W', 1, 1),
  (2, 9, 'NET_AMT', '', 'AC', 1, 1);
update bank set branch = '1234', bank_file_seri = 1 where bank_id = 3;
