// Laid-out texts: the appends and the shown form.
#include "compiler/state/layout_builder.h"
#include "compiler/state/compiler_state.h"

LayoutBuilder &LayoutBuilder::append(const std::string &text) {
  text_ += text;
  return *this;
}

const std::string &LayoutBuilder::separator(bool blank) {
  return blank ? compiler.elementseparator : compiler.joinseparator;
}

LayoutBuilder &LayoutBuilder::spaced(const std::string &text) {
  text_ += compiler.elementseparator;
  text_ += text;
  return *this;
}

LayoutBuilder &LayoutBuilder::joined(const std::string &text) {
  text_ += compiler.joinseparator;
  text_ += text;
  return *this;
}

LayoutBuilder &LayoutBuilder::element(const std::string &text) { return text_.empty() ? append(text) : spaced(text); }

LayoutBuilder &LayoutBuilder::joinedelement(const std::string &text) {
  return text_.empty() ? append(text) : joined(text);
}

std::string LayoutBuilder::shown() const {
  const CompilerState &c = compiler;
  const char element = c.elementseparator.empty() ? '\0' : c.elementseparator[0];
  const char join = c.joinseparator.empty() ? '\0' : c.joinseparator[0];
  std::string out;
  out.reserve(text_.size());
  int quotes = 0;
  for (char ch : text_) {
    if (ch == '"' && ++quotes == 2) quotes = 0;
    if (quotes == 0 && !c.elementseparator.empty() && ch == element) out += ' ';
    else if (!(quotes == 0 && !c.joinseparator.empty() && ch == join)) out += ch;
  }
  return out;
}
