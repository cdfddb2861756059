/*
 * Builds an SVG picture as one growing string. The constructor opens the root element, each shape
 * call appends a finished element, and Finish closes the root and gives the string away. Text goes
 * in through EscapeXml and numbers through SvgNumber; only Rect's `attributes` are added raw.
 * Later elements are painted over earlier ones, so the order of calls is the drawing order.
 */
#include "app/SvgWriter.h"

#include <cmath>
#include <cstdio>

namespace app {

// Works character by character, so the ampersand of a replacement is not escaped again: "a<b"
// becomes "a&lt;b". Bytes of multi-byte characters pass through unchanged.
std::string EscapeXml(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&':
            escaped += "&amp;";
            break;
        case '<':
            escaped += "&lt;";
            break;
        case '>':
            escaped += "&gt;";
            break;
        case '"':
            escaped += "&quot;";
            break;
        case '\'':
            escaped += "&#39;";
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

std::string SvgNumber(double value) {
    // Otherwise printf would write "nan" or "inf", which SVG does not take as a number.
    if (!std::isfinite(value)) value = 0;
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    std::string number = text;
    // Zeros go first, then a bare point: "100.00" becomes "100." and then "100", while "12.50"
    // stops at "12.5".
    while (number.back() == '0')
        number.pop_back();
    if (number.back() == '.') number.pop_back();
    // A tiny negative such as -0.001 prints as "-0.00" and is trimmed to "-0".
    return number == "-0" ? "0" : number;
}

SvgWriter::SvgWriter(double width, double height, std::string_view label, std::string_view className) {
    text_ = "<svg xmlns=\"http://www.w3.org/2000/svg\" class=\"" + EscapeXml(className) + "\" width=\"" +
            SvgNumber(width) + "\" height=\"" + SvgNumber(height) + "\" viewBox=\"0 0 " + SvgNumber(width) +
            " " + SvgNumber(height) + "\" role=\"img\" aria-label=\"" + EscapeXml(label) + "\">";
}

void SvgWriter::Rect(double x, double y, double width, double height, std::string_view fill,
                     std::string_view attributes, std::string_view tip) {
    text_ += "<rect x=\"" + SvgNumber(x) + "\" y=\"" + SvgNumber(y) + "\" width=\"" + SvgNumber(width) +
             "\" height=\"" + SvgNumber(height) + "\" fill=\"" + EscapeXml(fill) + "\"";
    if (!attributes.empty()) text_ += " " + std::string(attributes);
    if (tip.empty()) {
        text_ += "/>";
        return;
    }
    text_ += "><title>" + EscapeXml(tip) + "</title></rect>";
}

void SvgWriter::Line(double x1, double y1, double x2, double y2, std::string_view stroke, bool dashed) {
    text_ += "<line x1=\"" + SvgNumber(x1) + "\" y1=\"" + SvgNumber(y1) + "\" x2=\"" + SvgNumber(x2) +
             "\" y2=\"" + SvgNumber(y2) + "\" stroke=\"" + EscapeXml(stroke) + "\"" +
             (dashed ? " stroke-dasharray=\"4 3\"" : "") + "/>";
}

void SvgWriter::Text(double x, double y, std::string_view text, std::string_view anchor,
                     std::string_view className) {
    text_ += "<text x=\"" + SvgNumber(x) + "\" y=\"" + SvgNumber(y) + "\" text-anchor=\"" +
             EscapeXml(anchor) + "\"";
    if (!className.empty()) text_ += " class=\"" + EscapeXml(className) + "\"";
    text_ += ">" + EscapeXml(text) + "</text>";
}

std::string SvgWriter::Finish() {
    return std::move(text_) + "</svg>";
}

} // namespace app
