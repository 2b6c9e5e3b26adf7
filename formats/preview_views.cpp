/*
 * Maps each preview screen to a short name and back; parsing compares against the switch's own
 * output, so both directions stay in step.
 */
#include "formats/preview_views.h"

namespace colours {

const char* PreviewViewName(PreviewView view) {
  switch (view) {
    case PreviewView::Home:
      return "home";
    case PreviewView::Menu:
      return "menu";
    case PreviewView::List:
      return "list";
    case PreviewView::Input:
      return "input";
    case PreviewView::Calendar:
      return "calendar";
    case PreviewView::Calculator:
      return "calculator";
    case PreviewView::Media:
      return "media";
    case PreviewView::Message:
      return "message";
  }
  // Reached only by a value outside the enumerators, such as a cast integer.
  return "";
}

std::optional<PreviewView> PreviewViewNamed(std::string_view name) {
  for (PreviewView view : kPreviewViews) {
    if (name == PreviewViewName(view)) return view;
  }
  return std::nullopt;
}

}  // namespace colours
