// ledger: balances, monthly totals and the largest payments of a small
// ledger read from standard input, one entry a line:
//
//   2024-03-07 groceries -23.40 market
//   # a comment; "format grouped" writes amounts as 1,234.50
//
// Written against the standard library alone: the same source builds with
// the GNU C++ library and, through libbrisk's compatibility headers
// (-I<includedir>/brisk/compat), with libbrisk.
#include <algorithm>
#include <iomanip>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace ledger {

// Reads ledger entries into one Report, then prints balances by account, totals by month and the
// largest payments from it. read fills the Report, keeps the lines it refuses for printing at the
// end, and picks the Money object that turns cents into text. The printing functions only look at
// the Report, so read has to finish first. Amounts stay whole cents; only the mean and the monthly
// share use floating point.
struct Entry {
  std::string date;     // YYYY-MM-DD
  std::string account;
  long cents;
  std::string memo;
};

class Money {
 public:
  // Report deletes a Plain or a Grouped through a Money pointer, which needs a virtual destructor.
  virtual ~Money() {}
  virtual std::string text(long cents) const = 0;

 protected:
  static std::string fraction(long cents) {
    std::ostringstream out;
    out << '.' << std::setw(2) << std::setfill('0') << (cents < 0 ? -cents : cents) % 100;
    return out.str();
  }
};

class Plain : public Money {
 public:
  std::string text(long cents) const override {
    long units = (cents < 0 ? -cents : cents) / 100;
    // The sign is added apart from the units, because -50 cents has 0 units and would otherwise
    // lose its minus.
    return (cents < 0 ? "-" : "") + std::to_string(units) + fraction(cents);
  }
};

// Thousands apart by commas.
class Grouped : public Money {
 public:
  std::string text(long cents) const override {
    std::string digits = std::to_string((cents < 0 ? -cents : cents) / 100);
    std::string out;
    for (std::string::size_type i = 0; i < digits.size(); ++i) {
      // A comma goes in where a multiple of three digits remains: 1234567 gets one before the 2
      // and the 5. The test on i keeps 123 from starting with one.
      if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
      out += digits[i];
    }
    return (cents < 0 ? "-" : "") + out + fraction(cents);
  }
};

// "12", "-3.5", "0.07" in cents; false for anything else.
bool parse_cents(const std::string& s, long& cents) {
  std::string::size_type dot = s.find('.');
  std::string whole = s.substr(0, dot);
  std::string part = dot == std::string::npos ? "" : s.substr(dot + 1);
  bool negative = !whole.empty() && whole[0] == '-';
  if (negative) whole.erase(0, 1);
  if (whole.empty() || part.size() > 2) return false;
  // Padding the part to two digits turns the text into cents: "-3.5" gives "3" and "5", then
  // "350", and so -350.
  std::string digits = whole + part + std::string(2 - part.size(), '0');
  // This also refuses a second sign or dot, since only the first of each was taken off.
  if (std::find_if(digits.begin(), digits.end(), [](char c) { return c < '0' || c > '9'; }) !=
      digits.end())
    return false;
  std::istringstream in(digits);
  long v = 0;
  // Extraction fails when the digits overflow a long; cents is then left unset.
  if (!(in >> v)) return false;
  cents = negative ? -v : v;
  return true;
}

struct Report {
  std::vector<Entry> entries;
  std::vector<std::string> rejected;
  std::unique_ptr<Money> money{new Plain};
};

void read(std::istream& in, Report& r) {
  std::string line;
  unsigned int number = 0;
  while (std::getline(in, line)) {
    ++number;
    std::istringstream words(line);
    std::string first;
    if (!(words >> first) || first[0] == '#') continue;
    // The choice holds for the whole report, even for entries above this line, as printing starts
    // after reading; the last format line wins.
    if (first == "format") {
      std::string kind;
      words >> kind;
      if (kind == "grouped")
        r.money = std::make_unique<Grouped>();
      else
        r.money = std::make_unique<Plain>();
      continue;
    }
    Entry e;
    e.date = first;
    std::string amount;
    // Only the length of the date is checked, which is enough for the substr in months.
    if (!(words >> e.account >> amount) || !parse_cents(amount, e.cents) || e.date.size() != 10) {
      r.rejected.push_back("line " + std::to_string(number) + ": " + line);
      continue;
    }
    std::getline(words >> std::ws, e.memo);
    r.entries.push_back(e);
  }
}

void balances(std::ostream& out, const Report& r) {
  std::map<std::string, std::vector<const Entry*>> by_account;
  // The pointers stay valid because r.entries does not change while they are in use.
  for (const Entry& e : r.entries) by_account[e.account].push_back(&e);

  for (auto& account : by_account) {
    std::vector<const Entry*>& list = account.second;
    // Dates in year-month-day order sort correctly as text. A stable sort keeps entries of one day
    // in input order, which the running balance follows.
    std::stable_sort(list.begin(), list.end(),
                     [](const Entry* a, const Entry* b) { return a->date < b->date; });
    out << account.first << '\n';
    long balance = 0;
    for (const Entry* e : list) {
      balance += e->cents;
      out << "  " << e->date << ' ' << std::setw(12) << r.money->text(e->cents) << ' '
          << std::setw(12) << r.money->text(balance) << "  " << e->memo << '\n';
    }
    // An account is in the map only once it has an entry, so the size is never 0.
    double mean = static_cast<double>(balance) / 100 / list.size();
    out << "  " << std::setfill('.') << std::left << std::setw(24) << "entries"
        << std::right << std::setw(4) << list.size() << std::setfill(' ') << ", mean "
        << std::fixed << std::setprecision(3) << mean << '\n';
  }
}

void months(std::ostream& out, const Report& r) {
  std::vector<std::string> seen;
  std::map<std::string, std::pair<long, long>> totals;  // in, out
  for (const Entry& e : r.entries) {
    std::string month = e.date.substr(0, 7);
    seen.push_back(month);
    std::pair<long, long>& t = totals[month];
    (e.cents >= 0 ? t.first : t.second) += e.cents;
  }
  // unique drops only neighbouring duplicates, so the months must be sorted first.
  std::sort(seen.begin(), seen.end());
  seen.erase(std::unique(seen.begin(), seen.end()), seen.end());
  out << "months: " << seen.size() << '\n';
  for (const std::string& m : seen) {
    const std::pair<long, long>& t = totals[m];
    // Outgoings are negative, hence the -100: 1000.00 in and -250.00 out give 25.0. A month
    // without income shows 0 instead of dividing by zero.
    double share = t.first ? -100.0 * t.second / t.first : 0;
    out << "  " << m << std::setw(12) << r.money->text(t.first) << std::setw(12)
        << r.money->text(t.second) << std::setw(8) << std::fixed << std::setprecision(1) << share
        << "%\n";
  }
}

void largest(std::ostream& out, const Report& r, unsigned int n) {
  std::vector<Entry> payments = r.entries;
  payments.erase(std::remove_if(payments.begin(), payments.end(),
                                [](const Entry& e) { return e.cents >= 0; }),
                 payments.end());
  // Payments are negative, so ascending order puts the largest first; equal amounts go by date.
  std::sort(payments.begin(), payments.end(), [](const Entry& a, const Entry& b) {
    return a.cents != b.cents ? a.cents < b.cents : a.date < b.date;
  });
  out << "largest payments:\n";
  for (unsigned int i = 0; i < std::min<unsigned int>(n, payments.size()); ++i)
    out << "  " << std::setw(2) << i + 1 << ". " << payments[i].date << ' ' << std::left
        << std::setw(10) << payments[i].account << std::right
        << r.money->text(-payments[i].cents) << '\n';
}

}  // namespace ledger

int main() {
  ledger::Report report;
  ledger::read(std::cin, report);
  ledger::balances(std::cout, report);
  ledger::months(std::cout, report);
  ledger::largest(std::cout, report, 3);
  for (const std::string& line : report.rejected) std::cout << "rejected " << line << '\n';
  // Three payments give 3 * 0x1001, printed as 0x00003003. The width comes last because it applies
  // only to the next output.
  std::cout << std::hex << std::setfill('0') << "checksum 0x" << std::setw(8)
            << std::count_if(report.entries.begin(), report.entries.end(),
                             [](const ledger::Entry& e) { return e.cents < 0; }) *
                   0x1001
            << std::dec << std::endl;
  return 0;
}
