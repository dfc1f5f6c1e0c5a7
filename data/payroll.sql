-- The database a new installation ships with: the schema and the shipped rows.
PRAGMA foreign_keys = OFF;
BEGIN TRANSACTION;

CREATE TABLE site (
  site_code integer NOT NULL PRIMARY KEY,
  bime_no text,
  site_name text NOT NULL,
  addr text,
  bime_shobe text,
  shobe_name text,
  farm text,
  excel_file text,
  sheet_index integer DEFAULT 1,
  caption_no integer,
  start_no integer,
  end_no integer,
  list_kind integer,
  listno text,
  list_descr text,
  ym text,
  dest text,
  bank_id integer,
  excel_end_detect TINYINT(1) DEFAULT 1
);

CREATE TABLE bank (
  bank_id integer NOT NULL PRIMARY KEY,
  bank_name text NOT NULL,
  branch text,
  bank_file_seri integer,
  sarparasti_code text,
  code_daste text,
  fasl text,
  codamal text,
  code_sazeman text,
  ac_no text,
  bank_type text NOT NULL
);

CREATE TABLE dskwor (
  site_code integer NOT NULL,
  line_no integer NOT NULL,
  bime_field text NOT NULL,
  descr text,
  excel_col text,
  remarks1 text,
  for_bime integer DEFAULT 0,
  enabled integer DEFAULT 1,
  dos_convert integer DEFAULT 0,
  for_bank integer DEFAULT 0,
  for_tax integer DEFAULT 0,
  for_paylist integer DEFAULT 0,
  PRIMARY KEY (site_code, bime_field)
);

CREATE TABLE dskkar (
  line_no integer NOT NULL,
  bime_filed text NOT NULL PRIMARY KEY,
  descr text,
  excel_col text,
  remarks1 text,
  enabled integer DEFAULT 1
);

CREATE TABLE parameter (
  var_name VARCHAR(40) NOT NULL,
  var_value CHAR(1000) NOT NULL,
  descr VARCHAR(100) NOT NULL
);

CREATE TABLE popup (
  field_name text NOT NULL,
  form_name text NOT NULL,
  popup_sql text NOT NULL,
  default_column integer DEFAULT 1,
  window_height integer DEFAULT 0,
  window_width integer DEFAULT 0,
  auto_width integer DEFAULT 1,
  column_widths text,
  form_caption text,
  default_search_column integer DEFAULT 1,
  PRIMARY KEY (field_name, form_name)
);

CREATE TABLE tip (
  id integer NOT NULL PRIMARY KEY,
  tip text
);

-- The record of every file the program writes (also added by the schema upgrade).
CREATE TABLE output_history (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  written_at TEXT NOT NULL,
  site_code INTEGER NOT NULL,
  sites TEXT NOT NULL DEFAULT '',
  ym TEXT NOT NULL,
  kind TEXT NOT NULL,
  bank_id INTEGER,
  bank_name TEXT,
  path TEXT NOT NULL,
  size INTEGER NOT NULL,
  sha256 TEXT NOT NULL,
  employees INTEGER NOT NULL DEFAULT 0,
  insurable INTEGER,
  employee_share INTEGER,
  employer_share INTEGER,
  unemployment INTEGER,
  total INTEGER,
  notes INTEGER NOT NULL DEFAULT 0,
  state TEXT
);
CREATE INDEX output_history_site_ym ON output_history(site_code, ym, kind);
-- The employee rows of an insurance list or a bank file, one compressed block
-- per file: lines of insurance number, national code, name, days, monthly
-- wage, insurable total, account and amount, separated by tabs.
CREATE TABLE output_history_rows (
  history_id INTEGER PRIMARY KEY REFERENCES output_history(id) ON DELETE CASCADE,
  rows BLOB NOT NULL
);

INSERT INTO parameter VALUES ('run_num', '0', 'تعداد دفعات اجراي نرم افزار');
-- The update server: empty until the installation names one. An empty key means the
-- release key built into the program.
INSERT INTO parameter VALUES ('update_url', '', 'نشاني سايت بروز رساني اينترنتي');
INSERT INTO parameter VALUES ('update_public_key', '', 'کليد عمومي امضاي بروز رساني (خالي: کليد نرم افزار)');
INSERT INTO parameter VALUES ('update_applied_version', '', 'بالاترين نسخه بروز رساني که تاکنون نصب شده است');
-- The tip of the day at start-up (1 or 0), and the workshop the task forms open on.
INSERT INTO parameter VALUES ('show_tip', '1', 'نمايش راهنمايي روز در شروع');
INSERT INTO parameter VALUES ('last_site', '', 'کارگاهي که فرم ها با آن باز مي شوند');
-- Where the report preview and designer were left (x,y,width,height; empty: centred).
INSERT INTO parameter VALUES ('preview_place', '', 'جا و اندازه پنجره پيش نمايش گزارش');
INSERT INTO parameter VALUES ('designer_place', '', 'جا و اندازه پنجره طراحي گزارش');

-- The workshop lookup: site_code in the middle of three columns with default_column 2, so
-- single choice (field default_column - 1) and multiple choice (column counted from the
-- last one) both return the workshop code. The name column is searched first. The
-- aliases are the column titles of the lookup.
INSERT INTO popup VALUES ('site_code', '*',
  'select site_name as "نام کارگاه", site_code as "کد کارگاه", bime_no as "کد بيمه" from site order by site_code',
  2, 0, 0, 1, '', 'انتخاب کارگاه', 3);

INSERT INTO tip VALUES (1, 'با کليد F5 اطلاعات صفحه فعال دوباره خوانده مي شود.');
INSERT INTO tip VALUES (2, 'براي هر کارگاه يک بار ستونهاي اکسل را از منوي «تطبيق ستونها» تعريف کنيد.');
INSERT INTO tip VALUES (3, 'کارگاه نمونه و فايل payroll.xlsx در پوشه 1390 براي آشنايي با نرم افزار است: بدون هيچ تنظيمي مي توانيد با آنها ديسکت بيمه ، فايل بانک و ليست حقوق تهيه کنيد.');
INSERT INTO tip VALUES (4, 'اگر زير ليست اکسل رديف جمع داريد ، رديف پايان اطلاعات را رديف آخرين کارمند بگذاريد ؛ رديف جمع نبايد جزو ليست باشد.');
INSERT INTO tip VALUES (5, 'با روشن کردن «تشخيص هوشمند» در فرم تهيه ديسکت بيمه ، پايان اطلاعات از اولين خانه خالي ستون شماره بيمه پيدا مي شود و لازم نيست رديف پايان را هر ماه عوض کنيد.');
INSERT INTO tip VALUES (6, 'تاريخ ها را در اکسل مانند 1365/05/09 بنويسيد ؛ در فايل بيمه بصورت 13650509 نوشته مي شوند.');
INSERT INTO tip VALUES (7, 'مبالغ را در اکسل بصورت عدد وارد کنيد ؛ متني مانند 1,500,000 با جداکننده هزارگان در فايل بيمه پذيرفته نمي شود.');
INSERT INTO tip VALUES (8, 'پيش از ارسال فايل هاي بيمه ، آنها را از منوي «نمايش محتواي فايل بيمه» باز کنيد و جمع ها را با ليست اکسل مقايسه کنيد.');
INSERT INTO tip VALUES (9, 'براي تهيه يک فايل بانک براي چند کارگاه ، در ليست انتخاب کارگاه کليد Ctrl را پايين نگاه داريد و چند کارگاه را انتخاب کنيد.');
INSERT INTO tip VALUES (10, 'کد شعبه ، حساب شرکت و ساير کدهاي هر بانک را يک بار از منوي «بانک» وارد کنيد.');
INSERT INTO tip VALUES (11, 'اگر فايل اکسل رمز دارد ، رمز را در کادر پسورد فايل اکسل وارد کنيد ؛ رمز در جايي ذخيره نمي شود.');
INSERT INTO tip VALUES (12, 'پيش از تغيير گزارش ها ، از فايل هاي پوشه reports نسخه پشتيبان تهيه کنيد.');

-- One row per transfer file format; the office fills in the codes in the bank editor.
INSERT INTO bank (bank_id, bank_name, branch, bank_file_seri, sarparasti_code, code_daste, fasl, codamal,
                  code_sazeman, ac_no, bank_type) VALUES
(1, 'بانک صادرات ايران', '', null, '', '', '', '', '', '', 'saderat'),
(2, 'بانک ملي ايران', '', null, '', '', '', '', '', '', 'melli'),
(3, 'بانک رفاه کارگران (کارت)', '', null, '', '', '', '', '', '', 'refah_kart'),
(4, 'بانک رفاه کارگران', '', null, '', '', '', '', '', '', 'refah'),
(5, 'بانک ملت (خودپرداز)', '', null, '', '', '', '', '', '', 'ATM_mellat'),
(6, 'بانک سپه', '', null, '', '', '', '', '', '', 'sepah'),
(7, 'بانک ملي ايران (سيبا)', '', null, '', '', '', '', '', '', 'siba'),
(8, 'بانک ملت', '', null, '', '', '', '', '', '', 'mellat'),
(9, 'بانک ملت (واريز گروهي)', '', null, '', '', '', '', '', '', 'mellat_gorohi'),
(10, 'بانک ملت (بن کارگري)', '', null, '', '', '', '', '', '', 'mellat_bon'),
(11, 'بانک تجارت', '', null, '', '', '', '', '', '', 'tejarat'),
(12, 'بانک اقتصاد نوين', '', null, '', '', '', '', '', '', 'eghtesade_novin'),
(13, 'بانک قرض الحسنه مهر ايران', '', null, '', '', '', '', '', '', 'mehr');

-- The header fields of dskkar00.dbf; the program fills them itself.
INSERT INTO dskkar (line_no, bime_filed, descr, excel_col, remarks1, enabled) VALUES
(1, 'DSK_ID', 'کد کارگاه', null, 'کد بيمه کارگاه از مشخصات کارگاه', 1),
(2, 'DSK_NAME', 'نام کارگاه', null, 'از مشخصات کارگاه', 1),
(3, 'DSK_FARM', 'نام کارفرما', null, 'از مشخصات کارگاه', 1),
(4, 'DSK_ADRS', 'نشاني کارگاه', null, 'از مشخصات کارگاه ، حداکثر 40 حرف', 1),
(5, 'DSK_KIND', 'نوع ليست', null, 'ماهانه 1 ، دوره اي 2 ، تغييرات 3', 1),
(6, 'DSK_YY', 'سال', null, 'از سال و ماه ليست', 1),
(7, 'DSK_MM', 'ماه', null, 'از سال و ماه ليست', 1),
(8, 'DSK_LISTNO', 'شماره ليست', null, 'از شماره ليست', 1),
(9, 'DSK_DISC', 'ديسکت', null, 'نوشته نمي شود', 1),
(10, 'DSK_NUM', 'تعداد کارکنان', null, 'تعداد رديف هاي فايل کارکنان', 1),
(11, 'DSK_TDD', 'جمع روزهاي کارکرد', null, 'نرم افزار بصورت اتوماتیک پرخواهد کرد', 1),
(12, 'DSK_TROOZ', 'جمع دستمزد روزانه', null, 'نرم افزار بصورت اتوماتیک پرخواهد کرد', 1),
(13, 'DSK_TMAH', 'جمع دستمزد ماهانه', null, 'نرم افزار بصورت اتوماتیک پرخواهد کرد', 1),
(14, 'DSK_TMAZ', 'جمع مزاياي ماهانه مشمول', null, 'نرم افزار بصورت اتوماتیک پرخواهد کرد', 1),
(15, 'DSK_TMASH', 'جمع دستمزد و مزاياي مشمول', null, 'نرم افزار بصورت اتوماتیک پرخواهد کرد', 1),
(16, 'DSK_TTOTL', 'جمع کل دستمزد و مزايا', null, 'نرم افزار بصورت اتوماتیک پرخواهد کرد', 1),
(17, 'DSK_TBIME', 'جمع حق بيمه سهم بيمه شده', null, 'نرم افزار بصورت اتوماتیک پرخواهد کرد', 1),
(18, 'DSK_TKOSO', 'جمع حق بيمه سهم کارفرما', null, 'نرم افزار بصورت اتوماتیک پرخواهد کرد', 1),
(19, 'DSK_BIC', 'جمع بيمه بيکاري', null, 'نرم افزار بصورت اتوماتیک پرخواهد کرد', 1),
(20, 'DSK_RATE', 'نرخ حق بيمه', null, 'همواره 30', 1),
(21, 'DSK_PRATE', 'نرخ پورسانتاژ', null, 'نوشته نمي شود', 1),
(22, 'DSK_BIMH', 'جمع حق بيمه', null, 'نوشته نمي شود', 1),
(23, 'MON_PYM', 'رديف پيمان', null, 'نوشته نمي شود', 1),
(24, 'DSK_INC', 'پایه سنوات', null, 'نرم افزار بصورت اتوماتیک پرخواهد کرد', 1),
(25, 'DSK_SPOUSE', 'حق تاهل', null, 'نرم افزار بصورت اتوماتیک پرخواهد کرد', 1);

-- The sample workshop: its settings and mapping match 1390/payroll.xlsx (made by
-- data/1390/make_payroll.py); start-up points excel_file at the sample workbook.
INSERT INTO site (site_code, bime_no, site_name, addr, bime_shobe, shobe_name, farm, excel_file, sheet_index,
                  caption_no, start_no, end_no, list_kind, listno, list_descr, ym, dest, bank_id, excel_end_detect)
VALUES (1, '1001234567', 'کارگاه نمونه', 'تهران ، خيابان آزادي ، پلاک 125', '12', 'شعبه 12 تهران',
        'شرکت نمونه سازان پارس', '', 1, 3, 4, 23, 1, '1', 'ليست اصلي مشمول بيمه بيكاري ( ماهانه جاري )', '140306', '', null, 1);

-- The mapping template of workshop 1, copied to every new workshop. DSW_ID, DSW_YY, DSW_MM
-- and DSW_LISTNO are written by the program itself and have no column; every enabled row
-- names a column of the sample workbook.
INSERT INTO dskwor (site_code, line_no, bime_field, descr, excel_col, remarks1, for_bime, enabled,
                    dos_convert, for_bank, for_tax, for_paylist) VALUES
(1, 1, 'DSW_ID', 'کد کارگاه', null, 'نرم افزار بصورت اتوماتيک پر مي کند ، ستون اکسل لازم ندارد (کد بيمه کارگاه از مشخصات کارگاه)', 1, 0, 0, 0, 0, 0),
(1, 2, 'DSW_YY', 'سال', null, 'نرم افزار بصورت اتوماتيک پر مي کند ، ستون اکسل لازم ندارد (از سال و ماه ليست)', 1, 0, 0, 0, 0, 0),
(1, 3, 'DSW_MM', 'ماه', null, 'نرم افزار بصورت اتوماتيک پر مي کند ، ستون اکسل لازم ندارد (از سال و ماه ليست)', 1, 0, 0, 0, 0, 0),
(1, 4, 'DSW_LISTNO', 'شماره ليست', null, 'نرم افزار بصورت اتوماتيک پر مي کند ، ستون اکسل لازم ندارد (از شماره ليست)', 1, 0, 0, 0, 0, 0),
(1, 5, 'DSW_ID1', 'شماره بيمه', 'C', 'شماره بيمه 8 رقمي کارمند ؛ تشخيص هوشمند پايان اطلاعات از روي همين ستون است ، در رديف جمع خالي بماند ، ستون C در اکسل نمونه', 1, 1, 0, 0, 0, 1),
(1, 6, 'DSW_FNAME', 'نام', 'D', 'نام کارمند به فارسي ، ستون D در اکسل نمونه', 1, 1, 1, 1, 0, 1),
(1, 7, 'DSW_LNAME', 'نام خانوادگي', 'E', 'نام خانوادگي کارمند به فارسي ، ستون E در اکسل نمونه', 1, 1, 1, 1, 0, 1),
(1, 8, 'DSW_DNAME', 'نام پدر', 'F', 'نام پدر کارمند به فارسي ، ستون F در اکسل نمونه', 1, 1, 1, 1, 0, 1),
(1, 9, 'DSW_IDNO', 'شماره شناسنامه', 'G', 'شماره شناسنامه ، حداکثر 15 رقم ، ستون G در اکسل نمونه', 1, 1, 0, 1, 0, 1),
(1, 10, 'DSW_IDPLC', 'محل صدور', 'I', 'محل صدور شناسنامه به فارسي ، ستون I در اکسل نمونه', 1, 1, 1, 0, 0, 0),
(1, 11, 'DSW_IDATE', 'تاريخ صدور', 'J', 'تاريخ صدور شناسنامه مانند 1365/05/09 يا 65/05/09 ، ستون J در اکسل نمونه', 1, 1, 0, 0, 0, 0),
(1, 12, 'DSW_BDATE', 'تاريخ تولد', 'K', 'تاريخ تولد مانند 1365/05/09 يا 65/05/09 ، ستون K در اکسل نمونه', 1, 1, 0, 0, 0, 0),
(1, 13, 'DSW_SEX', 'جنسيت', 'L', 'مرد يا زن ، ستون L در اکسل نمونه', 1, 1, 1, 0, 0, 0),
(1, 14, 'DSW_NAT', 'مليت', 'M', 'مليت کارمند مانند ايراني ، ستون M در اکسل نمونه', 1, 1, 1, 0, 0, 0),
(1, 15, 'DSW_OCP', 'شغل', 'N', 'عنوان شغل به فارسي ، ستون N در اکسل نمونه', 1, 1, 1, 0, 0, 1),
(1, 16, 'DSW_SDATE', 'تاريخ شروع بکار', 'P', 'تاريخ شروع بکار مانند 1398/07/01 ، ستون P در اکسل نمونه', 1, 1, 0, 0, 0, 0),
(1, 17, 'DSW_EDATE', 'تاريخ ترک کار', 'Q', 'تاريخ ترک کار ، براي کارمندان شاغل خالي ، ستون Q در اکسل نمونه', 1, 1, 0, 0, 0, 0),
(1, 18, 'DSW_DD', 'روزهاي کارکرد', 'R', 'تعداد روزهاي کارکرد ماه ، عدد ، ستون R در اکسل نمونه', 1, 1, 0, 0, 0, 1),
(1, 19, 'DSW_ROOZ', 'دستمزد روزانه', 'S', 'دستمزد روزانه به ريال ، عدد بدون جداکننده ، ستون S در اکسل نمونه', 1, 1, 0, 0, 0, 0),
(1, 20, 'DSW_MAH', 'دستمزد ماهانه', 'T', 'دستمزد ماهانه به ريال (دستمزد روزانه ضربدر کارکرد) ، ستون T در اکسل نمونه', 1, 1, 0, 0, 0, 0),
(1, 21, 'DSW_MAZ', 'مزاياي ماهانه مشمول', 'AM', 'مزاياي مشمول بيمه به ريال ، ستون AM در اکسل نمونه', 1, 1, 0, 0, 0, 0),
(1, 22, 'DSW_MASH', 'جمع دستمزد و مزاياي مشمول', 'AN', 'دستمزد ماهانه به اضافه مزاياي مشمول ، به ريال ، ستون AN در اکسل نمونه', 1, 1, 0, 0, 0, 1),
(1, 23, 'DSW_TOTL', 'جمع کل دستمزد و مزايا (مشمول و غير مشمول)', 'AO', 'جمع دستمزد و مزاياي مشمول و غير مشمول به ريال ، ستون AO در اکسل نمونه', 1, 1, 0, 0, 0, 0),
(1, 24, 'DSW_BIME', 'حق بيمه سهم بيمه شده', 'AQ', '7 درصد جمع مشمول بيمه به ريال ، ستون AQ در اکسل نمونه', 1, 1, 0, 0, 0, 1),
(1, 25, 'DSW_PRATE', 'نرخ پورسانتاژ', 'U', 'براي ليست هاي غير پورسانتاژي صفر ، ستون U در اکسل نمونه', 1, 1, 0, 0, 0, 0),
(1, 27, 'PER_NATCOD', 'کد ملي', 'H', 'کد ملي 10 رقمي ، با صفرهاي سمت چپ ، ستون H در اکسل نمونه', 1, 1, 0, 1, 0, 1),
(1, 28, 'DSW_JOB', 'کد شغل', 'O', 'کد شغل 6 رقمي سازمان تامين اجتماعي ، ستون O در اکسل نمونه', 1, 1, 0, 0, 0, 0),
(1, 29, 'DSW_BIME20', 'حق بيمه سهم کارفرما 20%', 'AR', '20 درصد جمع مشمول بيمه به ريال ؛ جمع آن در سرجمع کارگاه نوشته مي شود ، ستون AR در اکسل نمونه', 1, 1, 0, 0, 0, 1),
(1, 30, 'DSW_BIME3', 'بيمه بيکاري 3%', 'AS', '3 درصد جمع مشمول بيمه به ريال ؛ جمع آن در سرجمع کارگاه نوشته مي شود ، ستون AS در اکسل نمونه', 1, 1, 0, 0, 0, 1),
(1, 31, 'EMP_NO', 'شماره پرسنلي', 'B', 'شماره پرسنلي کارمند ، حداکثر 10 حرف ، ستون B در اکسل نمونه', 0, 1, 0, 1, 0, 1),
(1, 32, 'BANK_ACC', 'شماره حساب', 'BD', 'شماره حساب بانکي کارمند ، بصورت متن تا صفرهاي سمت چپ حفظ شود ، ستون BD در اکسل نمونه', 0, 1, 0, 1, 0, 1),
(1, 33, 'BANK_KART', 'شماره کارت', 'BE', 'شماره کارت 16 رقمي کارمند ، بصورت متن ، ستون BE در اکسل نمونه', 0, 1, 0, 1, 0, 1),
(1, 34, 'NET_AMT', 'مبلغ خالص', 'BC', 'خالص پرداختي به ريال ؛ رديف هاي بدون مبلغ مثبت به بانک نمي روند ، ستون BC در اکسل نمونه', 0, 1, 0, 1, 0, 1),
(1, 35, 'EZAFESAAT', 'ساعات اضافه کاري', 'AE', 'تعداد ساعات اضافه کاري ، ستون AE در اکسل نمونه', 0, 1, 0, 0, 0, 1),
(1, 36, 'SABET', 'حق ثابت', 'AB', 'به ريال ، ستون AB در اکسل نمونه', 0, 1, 0, 0, 0, 1),
(1, 37, 'JAZB', 'حق جذب', 'AC', 'به ريال ، ستون AC در اکسل نمونه', 0, 1, 0, 0, 0, 1),
(1, 38, 'MASKAN', 'حق مسکن', 'X', 'به ريال ، ستون X در اکسل نمونه', 0, 1, 0, 0, 0, 1),
(1, 39, 'KHAROBAR', 'حق خواروبار', 'Y', 'به ريال ، ستون Y در اکسل نمونه', 0, 1, 0, 0, 0, 1),
(1, 40, 'EZAFEKARY', 'حق اضافه کار', 'AF', 'به ريال ، ستون AF در اکسل نمونه', 0, 1, 0, 0, 0, 1),
(1, 41, 'TATILKARY', 'حق تعطيل کاري', 'AG', 'به ريال ، ستون AG در اکسل نمونه', 0, 1, 0, 0, 0, 1),
(1, 42, 'NOBATKAR', 'حق نوبتکاري', 'AH', 'به ريال ، ستون AH در اکسل نمونه', 0, 1, 0, 0, 0, 1),
(1, 43, 'SHABKARY', 'حق شبکاري', 'AI', 'به ريال ، ستون AI در اکسل نمونه', 0, 1, 0, 0, 0, 1),
(1, 44, 'PADASH', 'پاداش', 'AK', 'به ريال ، ستون AK در اکسل نمونه', 0, 1, 0, 0, 0, 1),
(1, 45, 'OLAD', 'حق اولاد', 'Z', 'به ريال ، ستون Z در اکسل نمونه', 0, 1, 0, 0, 0, 1),
(1, 46, 'BON', 'بن کارگري', 'AA', 'به ريال ، ستون AA در اکسل نمونه', 0, 1, 0, 0, 0, 1),
(1, 47, 'MAMORIAT', 'حق ماموريت', 'AJ', 'به ريال ، ستون AJ در اکسل نمونه', 0, 1, 0, 0, 0, 1),
(1, 48, 'SAYERPAY', 'ساير اضافات', 'AL', 'به ريال ، ستون AL در اکسل نمونه', 0, 1, 0, 0, 0, 1),
(1, 49, 'MASOLIAT', 'حق مسئوليت', 'AD', 'به ريال ، ستون AD در اکسل نمونه', 0, 1, 0, 0, 0, 1),
(1, 50, 'JAMEDARAMAD', 'جمع درآمد', 'AP', 'جمع دستمزد و همه مزايا به ريال ، ستون AP در اکسل نمونه', 0, 1, 0, 0, 0, 1),
(1, 51, 'MALIAT_MASHMOL', 'مشمول ماليات', 'AT', 'درآمد مشمول ماليات به ريال ، ستون AT در اکسل نمونه', 0, 1, 0, 0, 0, 1),
(1, 52, 'MALIAT', 'ماليات', 'AU', 'ماليات حقوق به ريال ، ستون AU در اکسل نمونه', 0, 1, 0, 0, 0, 1),
(1, 53, 'MOSAEDE', 'مساعده', 'AW', 'به ريال ، ستون AW در اکسل نمونه', 0, 1, 0, 0, 0, 1),
(1, 54, 'VAM', 'وام', 'AX', 'قسط وام به ريال ، ستون AX در اکسل نمونه', 0, 1, 0, 0, 0, 1),
(1, 55, 'BIMETAKMILI', 'بيمه تکميلي', 'AY', 'به ريال ، ستون AY در اکسل نمونه', 0, 1, 0, 0, 0, 1),
(1, 56, 'KOSORMORAFARREGE', 'کسور متفرقه', 'AZ', 'به ريال ، ستون AZ در اکسل نمونه', 0, 1, 0, 0, 0, 1),
(1, 57, 'SEPORDE', 'سپرده صندوق', 'BA', 'به ريال ، ستون BA در اکسل نمونه', 0, 1, 0, 0, 0, 1),
(1, 58, 'JAMEKOSOr', 'جمع کسور', 'BB', 'جمع همه کسور به ريال ، ستون BB در اکسل نمونه', 0, 1, 0, 0, 0, 1),
(1, 59, 'NORAKHASI', 'مرخصي', 'BF', 'روزهاي مرخصي استفاده شده ، ستون BF در اکسل نمونه', 0, 1, 0, 0, 0, 1),
(1, 60, 'MANDE_MORAKHASI', 'مانده مرخصي', 'BG', 'مانده مرخصي به روز ، ستون BG در اکسل نمونه', 0, 1, 0, 0, 0, 1),
(1, 62, 'DSW_INC', 'پایه سنوات', 'V', 'V آدرس ستوني از اکسل مانند ', 1, 1, 0, 0, 0, 0),
(1, 63, 'DSW_SPOUSE', 'حق تاهل', 'W', 'W آدرس ستوني از اکسل مانند ', 1, 1, 0, 0, 0, 0);

COMMIT;
