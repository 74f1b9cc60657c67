// The value-list parser: a state machine driven by a table of character
// classes, with the subscript, repeat and position rules around it.
#include "input/value_parser.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "input/record_reader.h"
#include "support/fields.h"

namespace helixor {

namespace {

// Character classes of the input alphabet (column order of the state table).
enum Cls : std::uint8_t {
  kUnknown = 0,  // not in the alphabet
  kDigit = 1,
  kEquals = 2,
  kPlus = 3,
  kExpE = 4,
  kPoint = 5,
  kQuote = 6,
  kMinus = 7,
  kBlank = 8,
  kOpen = 9,
  kLetter = 10,
  kComment = 11,
  kClose = 12,
  kComma = 13,
  kStar = 14,
  kSlash = 15,
  kEndList = 16,
  kEndRecord = 17,  // not a character: the column after LAST
  kClassCount = 18,
};

constexpr std::array<std::uint8_t, 256> make_classes() {
  std::array<std::uint8_t, 256> t{};
  for (char ch = '0'; ch <= '9'; ++ch) t[static_cast<unsigned char>(ch)] = kDigit;
  for (char ch = 'A'; ch <= 'Z'; ++ch) t[static_cast<unsigned char>(ch)] = kLetter;
  for (char ch : std::string_view("_$&")) t[static_cast<unsigned char>(ch)] = kLetter;
  for (char ch : std::string_view("!%@#^|\\><?")) t[static_cast<unsigned char>(ch)] = kComment;
  for (char ch : std::string_view(":;")) t[static_cast<unsigned char>(ch)] = kEndList;
  t['E'] = kExpE;
  t['='] = kEquals;
  t['+'] = kPlus;
  t['.'] = kPoint;
  t['"'] = kQuote;
  t['-'] = kMinus;
  t[' '] = kBlank;
  t['('] = kOpen;
  t[')'] = kClose;
  t[','] = kComma;
  t['*'] = kStar;
  t['/'] = kSlash;
  return t;
}

// The 62-character alphabet and its classes.
constexpr std::array<std::uint8_t, 256> kClassOf = make_classes();

constexpr int count_alphabet() {
  int n = 0;
  for (std::uint8_t c : kClassOf) n += c != kUnknown ? 1 : 0;
  return n;
}
static_assert(count_alphabet() == 62);

enum class Act : std::uint8_t {
  kSkip,       // advance, state unchanged
  kBase,       // back to the base state, advance
  kBegin,      // a token starts here (position checked first outside subscripts)
  kBeginText,  // a quote: a text starts here for CHARACTER variables, else ILLEGAL
  kGo,         // the token continues in state `next`
  kName,       // the list ends and a new name begins
  kComment,    // the rest of the record is a comment
  kEndList,    // the list ends; the rest of the record is ignored
  kNumber,     // the token ends: convert, store, then the after-a-value row
  kNumErr,
  kIllegal,
  kPointErr,
  kLogErr,
  kOpen,
  kClose,
  kRepeat,
  kStoreText,
  kStoreLogical,
};

// The parser states, numbered as the rows of the state table; row 12 is
// not a state, and ".F" and ".T" share a row's contents.
enum class State : std::uint8_t {
  kUnused = 0,
  kBase = 1,        // between values
  kSign = 2,        // after a leading + or -
  kSkipping = 3,    // ignoring values up to the next name or the end of the list
  kWhole = 4,       // in the digits of an integer
  kLeadPoint = 5,   // after a leading point: a fraction or a logical follows
  kText = 6,        // inside a quoted text
  kFraction = 7,    // after the point of a number
  kExpMark = 8,     // after the E of an exponent
  kExpSign = 9,     // after the sign of an exponent
  kExpDigit = 10,   // after the exponent's first digit
  kExpDigits = 11,  // after the exponent's second digit
  kNoRow = 12,
  kFalse = 13,  // after ".F"
  kTrue = 14,   // after ".T"
};

struct Cell {
  Act act;
  State next;
};

constexpr int kStateCount = 15;

constexpr State kStay = State::kUnused;  // the cell's action decides the next state
constexpr Cell S{Act::kSkip, kStay}, B{Act::kBase, kStay}, NAM{Act::kName, kStay},
    COM{Act::kComment, kStay}, END{Act::kEndList, kStay}, NUM{Act::kNumber, kStay},
    NER{Act::kNumErr, kStay}, ILL{Act::kIllegal, kStay}, PNT{Act::kPointErr, kStay},
    LER{Act::kLogErr, kStay}, OPN{Act::kOpen, kStay}, CLS{Act::kClose, kStay},
    REP{Act::kRepeat, kStay}, TXT{Act::kStoreText, kStay}, LOG{Act::kStoreLogical, kStay},
    BT{Act::kBeginText, State::kText};
constexpr Cell begin(State n) { return Cell{Act::kBegin, n}; }
constexpr Cell go(State n) { return Cell{Act::kGo, n}; }

// clang-format off
// Columns: unknown, digit, =, +, E, ., ", -, blank, (, letter, comment, ), ",", *, /, : ;, end of record
// (an unknown character acts as a letter).
constexpr std::array<std::array<Cell, kClassCount>, kStateCount> kTable = {{
  /* 0 unused */ {},
  /* 1 base   */ {NAM, begin(State::kWhole), S,   begin(State::kSign), NAM, begin(State::kLeadPoint), BT,  begin(State::kSign), S,   OPN, NAM, COM, CLS, S,   REP, ILL, END, S},
  /* 2 sign   */ {NER, go(State::kWhole),    NER, NER,      NER, go(State::kLeadPoint),    NER, NER,      NER, NER, NER, NER, NER, NER, NER, NER, END, NER},
  /* 3 skip   */ {NAM, S,        S,   S,        NAM, S,        S,   S,        S,   S,   NAM, COM, S,   S,   S,   S,   END, S},
  /* 4 int    */ {NER, go(State::kWhole),    NUM, ILL,      ILL, go(State::kFraction),    NUM, ILL,      NUM, NUM, NER, NUM, NUM, NUM, NUM, NUM, NUM, NUM},
  /* 5 point  */ {NER, go(State::kFraction),    NER, NER,      NER, PNT,      NER, NER,      NER, NER, NER, NER, NER, NER, NER, NER, END, PNT},
  /* 6 text   */ {go(State::kText), go(State::kText),  go(State::kText), go(State::kText),  go(State::kText), go(State::kText),  TXT, go(State::kText),    go(State::kText), go(State::kText), go(State::kText), go(State::kText), go(State::kText), go(State::kText), go(State::kText), go(State::kText), go(State::kText), TXT},
  /* 7 frac   */ {NER, go(State::kFraction),    NUM, go(State::kExpSign),    go(State::kExpMark), PNT,    NUM, go(State::kExpSign),    NUM, NUM, NER, NUM, NUM, NUM, NUM, NUM, NUM, NUM},
  /* 8 E      */ {NER, go(State::kExpDigit),   NER, go(State::kExpSign),    NER, NER,      NER, go(State::kExpSign),    NER, NER, NER, NER, NER, NER, NER, NER, END, NER},
  /* 9 esign  */ {NER, go(State::kExpDigit),   NER, NER,      NER, NER,      NER, NER,      NER, NER, NER, NER, NER, NER, NER, NER, NER, NER},
  /* 10 e1    */ {NER, go(State::kExpDigits),   NUM, NER,      NER, PNT,      NUM, NER,      NUM, NUM, NER, NUM, NUM, NUM, NUM, NUM, NUM, NUM},
  /* 11 e2    */ {NER, NER,      NUM, NER,      NER, PNT,      NUM, NER,      NUM, NUM, NER, NUM, NUM, NUM, NUM, NUM, NUM, NUM},
  /* 12 none  */ {},
  /* 13 .F    */ {LER, LER,      LER, LER,      LER, LOG,      LER, LER,      LER, LER, LER, LER, LER, LER, LER, LER, LER, NER},
  /* 14 .T    */ {LER, LER,      LER, LER,      LER, LOG,      LER, LER,      LER, LER, LER, LER, LER, LER, LER, LER, LER, NER},
}};
// clang-format on

constexpr int kMaxNumber = 24;  // longest number token

enum class Paren { kNone, kSubscript, kGroup };

std::string hex2(unsigned char ch) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  return {kDigits[ch >> 4], kDigits[ch & 15]};
}

class Parser {
 public:
  Parser(Commander& c, Variable& v, ParseStart start)
      : c_(c),
        v_(v),
        base_(start == ParseStart::kSkip ? State::kSkipping : State::kBase),
        state_(base_),
        two_d_(v.NJMAX > 1),
        record_end_ends_list_(v.ITYPE < 0 || (v.scalar && entry_at_menus(c.pass()))) {}

  void run();

 private:
  // ---- Stepping ----
  void step();
  void act(Cell cell, int col, int cls);
  void end_of_record();
  void after_value(int col, int cls, bool repeat_done);
  bool next_record();
  void new_item_check();
  // At a menu's prompt, the variable has taken as many values as it holds
  // (and no repeat or parenthesis waits): its entry is complete.
  bool entry_full() const {
    return entry_at_menus(c_.pass()) && paren_ == Paren::kNone && !repeat_pending_ &&
           lin() > v_.capacity();
  }

  // ---- Values ----
  void number(int col, int cls);
  void store_text(int col, int last);
  void store_logical(int col);
  void stored(double numeric, bool is_number);
  void NIIW();
  bool SUBCK(int col);
  int lin() const { return (J_ - 1) * v_.NIMAX + I_; }

  // ---- Subscripts and repeats ----
  void open(int col);
  void close(int col);
  void close_subscript(int col);
  void repeat(int col);
  void complete_repeat(int col);
  void finish();

  // ---- Diagnostics ----
  std::string head(std::string_view stars) const {
    return Line(stars).a(c_.name.NAME16().view()).str();
  }
  char ch(int col) const { return c_.rec.at(col); }
  void error(int col, std::string_view message, std::string_view plain = {}) {
    report_at(c_, col, message, plain);
    c_.errors.count();
  }
  // A decimal comma splits a number in two: the plain-words line for the
  // second half that begins at col, or empty when that is not the case.
  std::string decimal_comma_hint(int col) const;
  void go_base() { state_ = base_; }
  // An error after which the rest of the record's values is ignored.
  void skip_rest() {
    state_ = State::kSkipping;
    paren_ = Paren::kNone;
    repeat_pending_ = false;
    RPT_ = 0;
    across_ = false;
    count_ready_ = false;
  }
  void unrecognized(int col);
  void illegal(int col);
  void numerr(int col);
  void point_error(int col);
  // Reports the character at col with the text before and after it, then
  // resumes scanning after it in the base state.
  void character_error(int col, std::string_view marker, std::string_view what,
                       std::string_view tail);
  void total_exceeded(int col);
  // A value inside a subscript that is not an integer: reported at the
  // token, and the rest of the record's values is ignored.
  void subscript_not_integer() {
    error(tok_begin_, Line(head("***ERROR.. "))
                          .a("...SUBSCRIPTS ")
                          .a(std::string(1, ch(tok_begin_)))
                          .a(" MUST BE INTEGERS")
                          .str());
    skip_rest();
  }

  Commander& c_;
  Variable& v_;
  const State base_;
  State state_;
  const bool two_d_;
  const bool record_end_ends_list_;
  bool ended_ = false;

  std::int32_t I_ = 1;
  std::int32_t J_ = 1;
  std::int32_t start_row_ = 1;
  std::int32_t max_j_ = 1;  // highest column a value was stored in
  bool countfrom_ = true;
  int tok_begin_ = 0;

  Paren paren_ = Paren::kNone;
  int nsub_ = 0;
  std::array<std::int64_t, 2> sub_{};

  bool repeat_pending_ = false;
  std::int64_t RPT_ = 0;
  int item_first_ = 0;  // linear position of the item to be repeated
  bool across_ = false;
  bool count_ready_ = false;  // a number was just stored (it may be a repeat count)
  double last_number_ = 0.0;
};

void Parser::run() {
  if (c_.rec.exhausted()) {
    if (v_.ITYPE < 0) {
      // A control variable's value stands on its own record.
      c_.rec.set_NEWNAM(NewName::kSkipRecord);
      ended_ = true;
    } else {
      next_record();
    }
  }
  while (!ended_) {
    if (c_.rec.exhausted()) {
      end_of_record();
      if (ended_) break;
      if (record_end_ends_list_ || entry_full()) {
        c_.rec.set_NEWNAM(NewName::kSkipRecord);
        break;
      }
      if (!next_record()) break;
      continue;
    }
    step();
  }
  finish();
}

bool Parser::next_record() {
  if (ICREAD(c_) == RecordStatus::kEnd) {
    ended_ = true;
    return false;
  }
  state_ = base_;
  new_item_check();
  return true;
}

// At the start of a record and after a name action: a letter begins a new
// name and ends the list; characters outside the alphabet are reported.
void Parser::new_item_check() {
  for (;;) {
    while (!c_.rec.exhausted() && ch(c_.rec.ICOL()) == ' ') c_.rec.advance();
    if (c_.rec.exhausted()) return;
    int cls = kClassOf[static_cast<unsigned char>(ch(c_.rec.ICOL()))];
    if (cls == kUnknown) {
      unrecognized(c_.rec.ICOL());
      c_.rec.advance();
      continue;
    }
    if (cls == kLetter || cls == kExpE) {
      c_.rec.set_NEWNAM(NewName::kAtColumn);
      ended_ = true;
      return;
    }
    state_ = base_;
    return;
  }
}

void Parser::step() {
  const int col = c_.rec.ICOL();
  const char here = ch(col);
  int cls = kClassOf[static_cast<unsigned char>(here)];
  if (v_.dp_family && cls == kQuote && state_ != State::kSkipping) {
    numerr(col);
    return;
  }
  if (state_ == State::kLeadPoint && (here == 'F' || here == 'T')) {
    // After a leading point, F and T begin the logical values.
    if (!v_.dp_family && (v_.kind == ElementKind::kLogical || v_.kind == ElementKind::kCharacter)) {
      state_ = here == 'F' ? State::kFalse : State::kTrue;
      c_.rec.advance();
    } else {
      numerr(col);
    }
    return;
  }
  act(kTable[static_cast<std::size_t>(state_)][static_cast<std::size_t>(cls)], col, cls);
}

void Parser::act(Cell cell, int col, int cls) {
  switch (cell.act) {
    case Act::kSkip:
      c_.rec.advance();
      return;
    case Act::kBase:
      go_base();
      c_.rec.advance();
      return;
    case Act::kBeginText:
      if (v_.kind != ElementKind::kCharacter) {
        illegal(col);
        return;
      }
      [[fallthrough]];
    case Act::kBegin:
      if (paren_ != Paren::kSubscript && !SUBCK(col)) return;
      tok_begin_ = col;
      state_ = cell.next;
      c_.rec.advance();
      return;
    case Act::kGo:
      state_ = cell.next;
      c_.rec.advance();
      return;
    case Act::kName:
      new_item_check();
      return;
    case Act::kComment:
      c_.rec.skip_rest();
      return;
    case Act::kEndList:
      c_.rec.set_NEWNAM(NewName::kSkipRecord);
      ended_ = true;
      return;
    case Act::kNumber:
      number(col, cls);
      return;
    case Act::kNumErr:
      numerr(col);
      return;
    case Act::kIllegal:
      illegal(col);
      return;
    case Act::kPointErr:
      point_error(col);
      return;
    case Act::kLogErr:
      error(col, Line(head("***ERROR.. "))
                     .a("...MISSPELLED LOGICAL VALUE ")
                     .a(std::string(1, ch(col)))
                     .str());
      skip_rest();
      c_.rec.advance();
      return;
    case Act::kOpen:
      open(col);
      return;
    case Act::kClose:
      close(col);
      return;
    case Act::kRepeat:
      repeat(col);
      return;
    case Act::kStoreText:
      store_text(col, col - 1);
      if (state_ != State::kSkipping) go_base();
      c_.rec.advance();
      return;
    case Act::kStoreLogical:
      store_logical(col);
      if (state_ != State::kSkipping) go_base();
      c_.rec.advance();
      return;
  }
}

// The end-of-record column of the table: a token in progress ends here.
void Parser::end_of_record() {
  const int col = c_.rec.LAST() + 1;
  Cell cell = kTable[static_cast<std::size_t>(state_)][kEndRecord];
  switch (cell.act) {
    case Act::kNumber:
      number(col, kEndRecord);
      break;
    case Act::kStoreText:
      store_text(col, c_.rec.LAST());
      break;
    case Act::kNumErr:
      numerr(col);
      break;
    case Act::kPointErr:
      point_error(col);
      break;
    default:
      break;
  }
  c_.rec.skip_rest();
  if (state_ != State::kSkipping) go_base();
}

// The character that ended a value, handled after the value is stored.
void Parser::after_value(int col, int cls, bool repeat_done) {
  switch (cls) {
    case kEndRecord:
      go_base();
      return;
    case kDigit:
    case kEquals:
    case kPlus:
    case kPoint:
    case kMinus:
    case kBlank:
    case kComma:
      go_base();
      c_.rec.advance();
      return;
    case kQuote:
      if (repeat_done || v_.dp_family) {
        numerr(col);
      } else {
        go_base();
        c_.rec.advance();
      }
      return;
    case kExpE:
    case kLetter:
    case kUnknown:
      go_base();
      new_item_check();
      return;
    case kComment:
      go_base();
      c_.rec.skip_rest();
      return;
    case kOpen:
      go_base();
      open(col);
      return;
    case kClose:
      go_base();
      if (repeat_done) {
        c_.rec.advance();
      } else {
        close(col);
      }
      return;
    case kStar:
      go_base();
      if (repeat_done) {
        illegal(col);
      } else {
        repeat(col);
      }
      return;
    case kSlash:
      illegal(col);
      return;
    case kEndList:
      c_.rec.set_NEWNAM(NewName::kSkipRecord);
      ended_ = true;
      return;
    default:
      go_base();
      c_.rec.advance();
      return;
  }
}

// ---- Numbers ----

// Reads a number token as a fixed-width integer or real field reads it: an
// exponent may be written with E, with E and a sign, or with a sign alone.
// Returns false when the value does not fit the target type.
template <typename T>
bool convert_real(std::string_view tok, T& out) {
  std::string text;
  std::size_t k = 0;
  if (!tok.empty() && (tok[0] == '+' || tok[0] == '-')) {
    if (tok[0] == '-') text.push_back('-');
    k = 1;
  }
  bool negative_exponent = false;
  for (; k < tok.size(); ++k) {
    char ch = tok[k];
    if (ch == 'E' || ch == '+' || ch == '-') {
      text.push_back('e');
      if (ch == 'E') ++k;
      if (k < tok.size() && (tok[k] == '+' || tok[k] == '-')) {
        negative_exponent = tok[k] == '-';
        if (negative_exponent) text.push_back('-');
        ++k;
      }
      text.append(tok.substr(k));
      break;
    }
    text.push_back(ch);
  }
  if (text == "-" || text.empty() || text == "." || text == "-.") return false;
  T value{};
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ptr != text.data() + text.size()) return false;
  if (ec == std::errc::result_out_of_range) {
    if (!negative_exponent) return false;
    value = 0;  // underflow reads as zero
  } else if (ec != std::errc()) {
    return false;
  }
  out = value;
  return true;
}

bool convert_integer(std::string_view tok, std::int64_t& out) {
  if (!tok.empty() && tok[0] == '+') tok.remove_prefix(1);
  std::int32_t value = 0;
  auto [ptr, ec] = std::from_chars(tok.data(), tok.data() + tok.size(), value);
  if (ec != std::errc() || ptr != tok.data() + tok.size()) return false;
  out = value;
  return true;
}

// Nearest 32-bit integer (halves away from zero); false when out of range.
bool nearest_integer(double x, std::int64_t& out) {
  if (!(std::fabs(x) < 2147483647.5)) return false;
  out = static_cast<std::int64_t>(std::llround(x));
  return out >= std::numeric_limits<std::int32_t>::min() &&
         out <= std::numeric_limits<std::int32_t>::max();
}

void Parser::number(int col, int cls) {
  const bool integer_token = state_ == State::kWhole;
  const int len = col - tok_begin_;
  const std::string_view tok(c_.rec.columns(tok_begin_, len));
  if (len > kMaxNumber) {
    illegal(tok_begin_ + kMaxNumber);
    go_base();
    return;
  }
  auto out_of_range = [&] {
    error(tok_begin_, Line(head("***ERROR.. "))
                          .a("...NUMBER OUT OF RANGE AT COLUMN")
                          .i(tok_begin_, 3)
                          .a(" ABOVE")
                          .str());
    go_base();
  };

  if (paren_ == Paren::kSubscript) {
    std::int64_t value = 0;
    if (!integer_token) return subscript_not_integer();
    if (!convert_integer(tok, value)) {
      out_of_range();
      return;
    }
    nsub_++;
    if (nsub_ > (two_d_ ? 2 : 1)) {
      error(col, Line(head("**ERROR.. "))
                     .a(v_.dp_family ? "...PARENTHESIS MISSING OR TOO MANY SUBSCRIPTS "
                                     : "...parenthesis missing or too many subscripts ")
                     .a(std::string(1, ch(col)))
                     .str());
      skip_rest();
      return;
    }
    sub_[static_cast<std::size_t>(nsub_ - 1)] = value;
    after_value(col, cls, false);
    return;
  }

  const int k = lin();
  double numeric = 0.0;
  switch (v_.kind) {
    case ElementKind::kReal: {
      float value = 0.0f;
      if (!convert_real(tok, value)) return out_of_range();
      v_.real_at(k) = value;
      numeric = value;
      break;
    }
    case ElementKind::kDouble: {
      double value = 0.0;
      if (!convert_real(tok, value)) return out_of_range();
      v_.double_at(k) = value;
      numeric = value;
      break;
    }
    case ElementKind::kInteger:
    case ElementKind::kLogical: {
      std::int64_t value = 0;
      if (integer_token) {
        if (!convert_integer(tok, value)) return out_of_range();
      } else {
        double x = 0.0;
        if (!convert_real(tok, x) || !nearest_integer(x, value)) return out_of_range();
      }
      if (v_.kind == ElementKind::kInteger) {
        v_.int_at(k) = static_cast<std::int32_t>(value);
      } else {
        v_.logical_at(k) = value != 0;
      }
      numeric = static_cast<double>(value);
      break;
    }
    case ElementKind::kCharacter: {
      // A number given to a text variable is kept as it was written.
      double x = 0.0;
      if (!convert_real(tok, x)) return out_of_range();
      char* dst = v_.text_at(k);
      std::fill_n(dst, v_.length, ' ');
      std::copy_n(tok.begin(), std::min(len, v_.length), dst);
      numeric = x;
      break;
    }
  }
  stored(numeric, true);
  bool repeat_done = false;
  if (repeat_pending_ && paren_ != Paren::kGroup) {
    complete_repeat(col);
    repeat_done = true;
  }
  if (state_ == State::kSkipping) return;
  after_value(col, cls, repeat_done);
}

void Parser::store_text(int col, int last) {
  if (paren_ == Paren::kSubscript) {
    subscript_not_integer();
    return;
  }
  const int first = tok_begin_ + 1;
  const int n = std::max(0, last - first + 1);
  char* dst = v_.text_at(lin());
  std::fill_n(dst, v_.length, ' ');
  const std::string_view text = c_.rec.columns(first, std::min(n, v_.length));
  std::copy(text.begin(), text.end(), dst);
  stored(0.0, false);
  if (repeat_pending_ && paren_ != Paren::kGroup) complete_repeat(col);
}

void Parser::store_logical(int col) {
  if (paren_ == Paren::kSubscript) {
    subscript_not_integer();
    return;
  }
  const bool value = state_ == State::kTrue;
  const int k = lin();
  if (v_.kind == ElementKind::kLogical) {
    v_.logical_at(k) = value;
  } else {
    char* dst = v_.text_at(k);
    std::fill_n(dst, v_.length, ' ');
    std::copy_n(value ? ".T." : ".F.", std::min(3, v_.length), dst);
  }
  stored(0.0, false);
  if (repeat_pending_ && paren_ != Paren::kGroup) complete_repeat(col);
}

void Parser::stored(double numeric, bool is_number) {
  NIIW();
  count_ready_ = is_number;
  last_number_ = numeric;
}

void Parser::NIIW() {
  std::int32_t& ni = v_.NI[J_ - 1];
  ni = countfrom_ ? I_ : std::max(ni, I_);
  I_ += 1;
  max_j_ = std::max(max_j_, J_);
}

// Checks the store position (I, J) before a value or a repeated copy is
// stored; a row past NIMAX wraps into the following columns.
bool Parser::SUBCK(int col) {
  const std::int64_t remaining =
      static_cast<std::int64_t>(v_.capacity()) - static_cast<std::int64_t>(J_ - 1) * v_.NIMAX;
  if (I_ < 1 || J_ < 1 || remaining < I_) {
    total_exceeded(col);
    return false;
  }
  if (I_ > v_.NIMAX) {
    report_at(c_, col,
              Line(head("***WARNING.. "))
                  .a("...ROW DIMENSION")
                  .i(v_.NIMAX, 4)
                  .a(" EXCEEDED. ")
                  .a(std::string(1, ch(col)))
                  .str());
    const std::int32_t passed = (I_ - 1) / v_.NIMAX;
    for (std::int32_t j = J_; j < J_ + passed; ++j) v_.NI[j - 1] = v_.NIMAX;
    J_ += passed;
    I_ -= passed * v_.NIMAX;
  }
  return true;
}

// ---- Subscripts and repeats ----

void Parser::open(int col) {
  if (paren_ != Paren::kNone) {
    error(col, Line(head("***ERROR.. ")).a("...CLOSING PARENTHESIS MISSING ABOVE").str());
    if (paren_ == Paren::kGroup) {
      paren_ = Paren::kNone;
      complete_repeat(col);
    } else {
      close_subscript(col);
      if (state_ == State::kSkipping) return;
    }
  }
  if (repeat_pending_ && lin() == item_first_) {
    paren_ = Paren::kGroup;
  } else {
    paren_ = Paren::kSubscript;
    nsub_ = 0;
  }
  c_.rec.advance();
}

void Parser::close(int col) {
  switch (paren_) {
    case Paren::kNone:
      illegal(col);
      return;
    case Paren::kGroup:
      paren_ = Paren::kNone;
      complete_repeat(col);
      break;
    case Paren::kSubscript:
      close_subscript(col);
      if (state_ == State::kSkipping) return;
      break;
  }
  go_base();
  c_.rec.advance();
}

void Parser::close_subscript(int col) {
  paren_ = Paren::kNone;
  count_ready_ = false;
  if (nsub_ == 0) return;
  const int dims = two_d_ ? 2 : 1;
  if (nsub_ < dims) {
    error(col, Line(head("***ERROR.. ")).a("...SECOND SUBCRIPT EXPECTED").str());
    skip_rest();
    return;
  }
  if (two_d_ && sub_[1] > v_.NJMAX) {
    error(col, Line(head("***ERROR.. "))
                   .a("...COLUMN DIMENSION")
                   .i(v_.NJMAX, 4)
                   .a(" EXCEEDED. ")
                   .a(std::string(1, ch(col)))
                   .str());
    skip_rest();
    return;
  }
  // A row past the variable is caught when a value is stored there; a row
  // or column below 1 would address storage before the variable.
  const bool bad_row = sub_[0] < 1;
  const bool bad_col = two_d_ && sub_[1] < 1;
  if (bad_row || bad_col) {
    error(
        col,
        Line(head("***ERROR.. ")).a("...SUBSCRIPT OUT OF RANGE ").a(std::string(1, ch(col))).str());
    skip_rest();
    return;
  }
  I_ = static_cast<std::int32_t>(sub_[0]);
  if (two_d_) {
    J_ = static_cast<std::int32_t>(sub_[1]);
    start_row_ = I_;
  }
  countfrom_ = false;
}

void Parser::repeat(int col) {
  if (paren_ != Paren::kNone) {
    illegal(col);
    return;
  }
  if (repeat_pending_) {
    // "**": the repeat runs across the columns.
    if (!across_ && two_d_ && lin() == item_first_) {
      across_ = true;
      c_.rec.advance();
      return;
    }
    illegal(col);
    return;
  }
  if (!count_ready_) {
    error(col, Line(head("***ERROR.. "))
                   .a("...REPEAT COUNT MISSING BEFORE ")
                   .a(std::string(1, ch(col)))
                   .a(" AT COLUMN")
                   .i(col, 3)
                   .a(" ABOVE")
                   .str());
    go_base();
    c_.rec.advance();
    return;
  }
  // The value just stored is the count: the item goes in its place.
  I_ -= 1;
  std::int64_t n = 0;
  if (!nearest_integer(last_number_, n))
    n = last_number_ > 0 ? std::numeric_limits<std::int32_t>::max() : 0;
  if (n < 1) {
    // A count of 0 or below would store the item as a plain value; the
    // count is taken back and the rest of the list is ignored.
    if (countfrom_) v_.NI[J_ - 1] = I_ - 1;
    error(col, Line(head("***ERROR.. "))
                   .a("...REPEAT COUNT ")
                   .a(std::to_string(n))
                   .a(" BEFORE * AT COLUMN")
                   .i(col, 3)
                   .a(" MUST BE 1 OR MORE")
                   .str());
    skip_rest();
    c_.rec.advance();
    return;
  }
  RPT_ = n - 1;
  repeat_pending_ = true;
  item_first_ = lin();
  across_ = false;
  count_ready_ = false;
  go_base();
  c_.rec.advance();
}

void Parser::complete_repeat(int col) {
  if (!repeat_pending_) return;
  const int L = lin() - item_first_;
  for (std::int64_t r = 0; r < RPT_ && L > 0; ++r) {
    bool ok = true;
    if (across_) {
      if (J_ >= v_.NJMAX) {
        total_exceeded(col);
        ok = false;
      } else {
        J_ += 1;
        I_ = start_row_;
      }
    }
    for (int k = 0; k < L && ok; ++k) {
      if (!SUBCK(col)) {
        ok = false;
        break;
      }
      const int dst = lin();
      v_.copy_element(across_ ? dst - v_.NIMAX : dst - L, dst);
      NIIW();
    }
    if (!ok) break;
  }
  if (state_ != State::kSkipping) {
    RPT_ = 0;
    repeat_pending_ = false;
    across_ = false;
  }
  count_ready_ = false;
}

void Parser::finish() {
  if (paren_ != Paren::kNone) {
    if (paren_ == Paren::kGroup) {
      paren_ = Paren::kNone;
      complete_repeat(c_.rec.ICOL());
    }
    error(std::min(c_.rec.ICOL(), c_.rec.LAST() + 1),
          Line(head("***ERROR.. ")).a("...CLOSING PARENTHESIS MISSING ABOVE").str());
  }
  // Columns filled before a subscript moved back to an earlier column stay
  // counted.
  *v_.NJ = std::max({*v_.NJ, std::min(J_, v_.NJMAX), max_j_});
  if (countfrom_ && I_ == 1 && !entry_at_menus(c_.pass())) v_.NI[J_ - 1] = 0;
}

// ---- Diagnostics ----

void Parser::unrecognized(int col) {
  const unsigned char code = static_cast<unsigned char>(ch(col));
  error(col,
        Line("***ERROR.. UNRECOGNIZED CHARACTER ")
            .a(std::string(1, ch(col)))
            .a(" AT COLUMN")
            .i(col, 3)
            .a(" ABOVE. ASCII CODE= ")
            .a(hex2(code))
            .a(" (HEX)")
            .str(),
        capitals_hint(c_, col));
}

void Parser::character_error(int col, std::string_view marker, std::string_view what,
                             std::string_view tail) {
  error(col, Line(head(marker))
                 .a(what)
                 .a(std::string(1, ch(col)))
                 .a(" AT COLUMN")
                 .i(col, 3)
                 .a(tail)
                 .str());
  go_base();
  c_.rec.advance();
}

void Parser::illegal(int col) {
  character_error(col, "***ERROR.. ", "...ILLEGAL OPERATION ", " ABOVE");
}

void Parser::numerr(int col) {
  character_error(
      col, "***ERROR.. ",
      v_.dp_family ? "...BLANK OR ILLEGAL CHARACTER " : "...blank or illegal character ",
      " IN A NUMBER ABOVE");
}

void Parser::point_error(int col) {
  character_error(col, "**ERROR.. ", "...EXTRA DECIMAL POINT ", " ABOVE");
}

std::string Parser::decimal_comma_hint(int col) const {
  auto digit = [](char x) { return x >= '0' && x <= '9'; };
  const int last = c_.rec.LAST();
  if (col < 3 || col > last || ch(col - 1) != ',' || !digit(ch(col - 2)) || !digit(ch(col))) {
    return "";
  }
  int begin = col - 2;
  while (begin > 1 && (digit(ch(begin - 1)) || ch(begin - 1) == '-' || ch(begin - 1) == '+')) {
    --begin;
  }
  int end = col;
  while (end < last && digit(ch(end + 1))) ++end;
  const std::string whole(c_.rec.columns(begin, col - 1 - begin));
  const std::string part(c_.rec.columns(col, end - col + 1));
  return "A decimal point is required: write " + whole + "." + part + ", not " + whole + "," +
         part + ".";
}

void Parser::total_exceeded(int col) {
  error(col,
        Line(head("***ERROR.. "))
            .a("...TOTAL DIMENSION")
            .i(v_.capacity(), 5)
            .a(" EXCEEDED. ")
            .a(std::string(1, ch(col)))
            .str(),
        decimal_comma_hint(col));
  skip_rest();
}

}  // namespace

void parse_value_list(Commander& c, Variable& v, ParseStart start) {
  Parser parser(c, v, start);
  parser.run();
}

// The value list of a name that is skipped: read as a CHARACTER scalar of
// that name in the skipping state, so that nothing is stored.
void skip_value_list(Commander& c) {
  char scratch[16];
  Variable v;
  v.ITYPE = kTypeCharacter;
  v.NAME = c.name.NAME16();
  v.kind = ElementKind::kCharacter;
  v.data = scratch;
  v.length = static_cast<int>(sizeof scratch);
  v.scalar = true;
  v.NI = &v.own_ni;
  v.NJ = &v.own_nj;
  c.rec.move_to(c.name.end());
  parse_value_list(c, v, ParseStart::kSkip);
}

}  // namespace helixor
