#import "platform/mac/attributed_string.h"

#import "platform/mac/foundation_values.h"

namespace orvane::mac {

namespace {

NSColor* colorOf(platform::SystemColor color) {
    switch (color) {
    case platform::SystemColor::SecondaryLabel: return [NSColor secondaryLabelColor];
    }
    return [NSColor secondaryLabelColor];
}

NSTextAlignment alignmentOf(platform::TextAlignment alignment) {
    switch (alignment) {
    case platform::TextAlignment::Natural: return NSTextAlignmentNatural;
    case platform::TextAlignment::Center: return NSTextAlignmentCenter;
    }
    return NSTextAlignmentNatural;
}

NSDictionary<NSAttributedStringKey, id>* attributesOf(const platform::TextAttributes& attributes) {
    NSMutableDictionary<NSAttributedStringKey, id>* result = [NSMutableDictionary dictionary];
    if (attributes.font) [result setObject:[NSFont systemFontOfSize:attributes.font->pointSize] forKey:NSFontAttributeName];
    if (attributes.foregroundColor) {
        [result setObject:colorOf(*attributes.foregroundColor) forKey:NSForegroundColorAttributeName];
    }
    if (attributes.link) {
        if (NSURL* url = [NSURL URLWithString:nsString(*attributes.link)]) [result setObject:url forKey:NSLinkAttributeName];
    }
    if (attributes.alignment) {
        NSMutableParagraphStyle* paragraph = [[NSMutableParagraphStyle alloc] init];
        paragraph.alignment = alignmentOf(*attributes.alignment);
        [result setObject:paragraph forKey:NSParagraphStyleAttributeName];
    }
    return result;
}

}  // namespace

NSAttributedString* nsAttributedString(const platform::AttributedText& text) {
    NSMutableAttributedString* result = [[NSMutableAttributedString alloc] init];
    const std::string_view whole = text.text();
    for (const platform::TextRun& run : text.runs()) {
        // Runs begin and end between whole UTF-8 characters: they are appended texts.
        NSString* piece = nsString(whole.substr(run.begin, run.length));
        [result appendAttributedString:[[NSAttributedString alloc] initWithString:piece
                                                                       attributes:attributesOf(run.attributes)]];
    }
    return result;
}

}  // namespace orvane::mac
