// Laid-out texts: the appends, and the text with the separators of the element lists.
#include "compiler/state/layout_builder.h"
#include <algorithm>
#include "compiler/source/elements.h"

// Keeps a laid-out text as plain characters plus a list of marks, and puts the separators back
// when text() is called. Pieces are added at the end, so the marks stand in rising order, which
// ends(), lastword() and the split rely on. A blank takes one character of the shown text, a join
// none.
LayoutBuilder &LayoutBuilder::blank() {
  marks_.push_back({uint32_t(shown_.size()), true});
  shown_ += ' ';
  return *this;
}

LayoutBuilder &LayoutBuilder::join() {
  marks_.push_back({uint32_t(shown_.size()), false});
  return *this;
}

LayoutBuilder &LayoutBuilder::append(const std::string &text) {
  const char element = layoutseparator(true), joiner = layoutseparator(false);
  for (char ch : text) {
    // The quote state outlasts the call, so a literal may open in one piece and close in a later
    // one.
    if (ch == '"') quoted_ = !quoted_;
    if (!quoted_ && ch == element) blank();
    else if (!quoted_ && ch == joiner) join();
    else shown_ += ch;
  }
  return *this;
}

LayoutBuilder &LayoutBuilder::append(const LayoutBuilder &b) {
  uint32_t offset = uint32_t(shown_.size());
  marks_.reserve(marks_.size() + b.marks_.size());
  for (const Mark &m : b.marks_) marks_.push_back({m.at + offset, m.blank});
  shown_ += b.shown_;
  // Two open literals close each other: the result is inside one when just one part is.
  quoted_ = quoted_ != b.quoted_;
  return *this;
}

LayoutBuilder::End LayoutBuilder::ends() const {
  if (marks_.empty()) return End::Text;
  const Mark &m = marks_.back();
  // A blank at 4 ends the text when the size is 5.
  if (m.blank) return m.at + 1 == shown_.size() ? End::Blank : End::Text;
  return m.at == shown_.size() ? End::Join : End::Text;
}

LayoutBuilder &LayoutBuilder::droptrailing() {
  End e = ends();
  if (e == End::Text) return *this;
  if (e == End::Blank) shown_.pop_back();
  marks_.pop_back();
  return *this;
}

std::string LayoutBuilder::lastword() const {
  if (marks_.empty()) return shown_;
  const Mark &m = marks_.back();
  return shown_.substr(m.blank ? m.at + 1 : m.at);
}

bool LayoutBuilder::splitatfirstblank(LayoutBuilder &before, LayoutBuilder &after) const {
  auto blank = std::find_if(marks_.begin(), marks_.end(), [](const Mark &m) { return m.blank; });
  if (blank == marks_.end()) {
    before = *this;
    after.clear();
    return false;
  }
  uint32_t at = blank->at;
  auto quoted = [](const std::string &s) { return std::count(s.begin(), s.end(), '"') % 2 != 0; };
  before.shown_ = shown_.substr(0, at);
  before.marks_.assign(marks_.begin(), blank);
  before.quoted_ = quoted(before.shown_);
  after.shown_ = shown_.substr(at + 1);
  after.marks_.clear();
  // With the blank at 3, a mark at 7 moves to 3, as four characters go.
  for (auto m = blank + 1; m != marks_.end(); ++m) after.marks_.push_back({m->at - at - 1, m->blank});
  after.quoted_ = quoted(after.shown_);
  return true;
}

void LayoutBuilder::clear() {
  shown_.clear();
  marks_.clear();
  quoted_ = false;
}

std::string LayoutBuilder::text() const {
  std::string out;
  out.reserve(shown_.size() + marks_.size());
  size_t from = 0;
  for (const Mark &m : marks_) {
    out.append(shown_, from, m.at - from);
    out += layoutseparator(m.blank);
    // Steps over a blank's space, which its separator has replaced; a join has no character to
    // skip.
    from = m.blank ? m.at + 1 : m.at;
  }
  out.append(shown_, from, std::string::npos);
  return out;
}
