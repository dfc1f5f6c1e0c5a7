#pragma once

#include <QString>

// An amount's text read as whole rials, exactly: the digits go straight into a
// 64-bit integer, never through a double, so that no rial is lost however
// large the amount.
enum class RialText { Whole, Fraction, NotNumber, TooLarge };

// Takes blanks around it, a sign, a decimal point ("2500000.00" is whole) and
// an exponent ("2.5E+6"); no thousands separators.
RialText readRials(const QString &text, qint64 &value);
