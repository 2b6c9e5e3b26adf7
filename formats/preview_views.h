#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace colours {

// Screens of the handset that together show every colour of a scheme where its caption says
// the handset uses it.
enum class PreviewView { Home, Menu, List, Input, Calendar, Calculator, Media, Message };

inline constexpr std::array<PreviewView, 8> kPreviewViews = {
    PreviewView::Home,     PreviewView::Menu,       PreviewView::List,  PreviewView::Input,
    PreviewView::Calendar, PreviewView::Calculator, PreviewView::Media, PreviewView::Message};

// The short name a command line uses ("menu").
const char* PreviewViewName(PreviewView view);
std::optional<PreviewView> PreviewViewNamed(std::string_view name);

}  // namespace colours
