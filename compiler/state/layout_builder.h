// A laid-out text in making: the elements of a statement or a line with a blank
// between two of them or none (a join). The builder keeps the text as the editor
// shows it and, beside it, where each blank and join stands, so that the text
// with its separators (text(), which the debug trace shows) and the shown text
// (shown()) both come from it. A text handed in with separators in it (a layout
// made as text) is read into that form: separators inside a string literal stay
// as they are.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class LayoutBuilder {
 public:
  LayoutBuilder() = default;
  explicit LayoutBuilder(const std::string &text) { append(text); }

  // Appends text as it is (it may hold separators of its own).
  LayoutBuilder &append(const std::string &text);
  // Appends a blank, then text.
  LayoutBuilder &spaced(const std::string &text) { return blank().append(text); }
  // Appends text joined to what is before it, with no blank.
  LayoutBuilder &joined(const std::string &text) { return join().append(text); }
  // Appends a blank alone, or a join alone, for the piece that follows.
  LayoutBuilder &blank();
  LayoutBuilder &join();
  // Appends text after a blank, or alone when nothing is laid yet.
  LayoutBuilder &element(const std::string &text) { return empty() ? append(text) : spaced(text); }
  // Appends text joined to what is before it, or alone when nothing is laid yet.
  LayoutBuilder &joinedelement(const std::string &text) { return empty() ? append(text) : joined(text); }

  LayoutBuilder &append(const LayoutBuilder &b);
  LayoutBuilder &spaced(const LayoutBuilder &b) { return blank().append(b); }
  LayoutBuilder &joined(const LayoutBuilder &b) { return join().append(b); }
  LayoutBuilder &element(const LayoutBuilder &b) { return empty() ? append(b) : spaced(b); }

  // The text with the separators (layoutseparator, compiler/source/elements.h):
  // each blank and each join as its character.
  std::string text() const;
  bool empty() const { return shown_.empty() && marks_.empty(); }
  void clear();
  LayoutBuilder &assign(const std::string &text) {
    clear();
    return append(text);
  }

  // The text as the editor shows it: a blank as " ", a join as nothing.
  const std::string &shown() const { return shown_; }

  // What the builder ends in, and taking a blank or join off its end.
  enum class End { Text, Blank, Join };
  End ends() const;
  LayoutBuilder &droptrailing();
  // The last character when the builder ends in text, else 0.
  char lastchar() const { return ends() == End::Text && !shown_.empty() ? shown_.back() : 0; }
  // The text after the last blank or join (all of it when there is none).
  std::string lastword() const;
  // The layout before its first blank and after it; false when it has none
  // (before takes it all). A blank inside a string literal is none.
  bool splitatfirstblank(LayoutBuilder &before, LayoutBuilder &after) const;

 private:
  struct Mark {
    uint32_t at;  // a blank: the index of its " " in shown_; a join: the index it stands before
    bool blank;
  };
  std::string shown_;
  std::vector<Mark> marks_;
  bool quoted_ = false;  // shown_ ends inside a string literal
};
