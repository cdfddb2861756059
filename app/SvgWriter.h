// A small SVG writer for the report page's charts: shapes and text into one inline <svg> element, every
// text escaped, numbers written short.
#pragma once

#include <string>
#include <string_view>

namespace app {

// Text made safe for an XML or HTML text or attribute.
std::string EscapeXml(std::string_view text);
// A coordinate or length, at most two decimals: "12", "12.5".
std::string SvgNumber(double value);

class SvgWriter {
  public:
    // `label` names the picture for screen readers.
    SvgWriter(double width, double height, std::string_view label, std::string_view className);

    // `attributes` are written as given (already escaped); `tip` is shown on hover.
    void Rect(double x, double y, double width, double height, std::string_view fill,
              std::string_view attributes = "", std::string_view tip = "");
    void Line(double x1, double y1, double x2, double y2, std::string_view stroke, bool dashed = false);
    // `anchor`: start, middle or end.
    void Text(double x, double y, std::string_view text, std::string_view anchor = "start",
              std::string_view className = "");
    // The whole element; the writer is spent.
    std::string Finish();

  private:
    std::string text_;
};

} // namespace app
