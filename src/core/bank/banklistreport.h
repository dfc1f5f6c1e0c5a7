#pragma once

#include "bank/banktransfer.h"
#include "report/reportdataset.h"

#include <memory>

// The bank list: the payment list printed through the template "bank".

// The payment list as the dataset "frxDBDataset1", its fields under the
// aliases templates use; the amount is a number, the rest text. Each row also
// carries its workshop's name and employer ("نام کارگاه", "نام کارفرما") from
// `dm`'s workshops, for the page heading.
std::shared_ptr<MemoryDataset> bank_list_dataset(const PaymentList &list, TDM &dm);

// The show-list button up to its data: save_settings, the checks of the bank
// file (a bank must be chosen although the list does not use it) and
// fill_bank_list. False, with the check's message shown and its box in
// `focus`, when a check fails; workbook and number errors are raised (AppError).
bool bank_list_data(BankTransfer &transfer, const BankSettings &settings, PaymentList &out, BankBox *focus = nullptr);

// The list's template in the reports folder: "bank".
QString bank_list_template(TDM &dm);
