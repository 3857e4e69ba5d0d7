#pragma once

// The stand-in's object model: the members a document search uses, over plain-text documents.

#include <windows.h>

namespace word {

// Word's application class, and the two interfaces asked for by id across processes.
inline constexpr CLSID kApplicationClass = {
    0x000209FF, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
inline constexpr IID kApplicationInterface = {
    0x00020970, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
inline constexpr IID kRangeInterface = {
    0x0002095E, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

// The one application object of the process, with one reference for the caller.
IDispatch* NewApplication();

}  // namespace word
