// A laid-out text in making: the elements of a statement or a line with a blank
// between two of them (the element separator) or none (the join separator). The
// separators are those of the compiler's mode (setseparators), so that the debug
// trace shows them; shown() resolves them into the text the editor shows.
#pragma once
#include <string>

class LayoutBuilder {
 public:
  LayoutBuilder() = default;
  explicit LayoutBuilder(std::string text) : text_(std::move(text)) {}

  // Appends text as it is (it may hold separators of its own).
  LayoutBuilder &append(const std::string &text);
  // Appends a blank, then text.
  LayoutBuilder &spaced(const std::string &text);
  // Appends text joined to what is before it, with no blank.
  LayoutBuilder &joined(const std::string &text);
  // Appends a blank alone, or the separator of a join alone, for the piece that follows.
  LayoutBuilder &blank() { return append(separator(true)); }
  LayoutBuilder &join() { return append(separator(false)); }
  // Appends text after a blank, or alone when nothing is laid yet.
  LayoutBuilder &element(const std::string &text);
  // Appends text joined to what is before it, or alone when nothing is laid yet.
  LayoutBuilder &joinedelement(const std::string &text);

  LayoutBuilder &append(const LayoutBuilder &b) { return append(b.text_); }
  LayoutBuilder &spaced(const LayoutBuilder &b) { return spaced(b.text_); }
  LayoutBuilder &joined(const LayoutBuilder &b) { return joined(b.text_); }
  LayoutBuilder &element(const LayoutBuilder &b) { return element(b.text_); }

  const std::string &text() const { return text_; }
  bool empty() const { return text_.empty(); }
  void clear() { text_.clear(); }
  LayoutBuilder &assign(std::string text) {
    text_ = std::move(text);
    return *this;
  }

  // The text with its separators resolved outside string literals: an element
  // separator shows as a blank, a join separator as nothing.
  std::string shown() const;

 private:
  static const std::string &separator(bool blank);
  std::string text_;
};
