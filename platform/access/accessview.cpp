/*
 * Turns typed keys into the echo the announcer should leave out, and each picture into lines, a
 * cursor line and a description, which are compared with those of the look before. A key has to
 * arrive before the Look that shows its echo, or the echo is told as news. A text screen or
 * display list that is null leaves the lines empty, and the announcer then compares the next look
 * with that empty list.
 */
#include "platform/access/accessview.h"

#include "platform/access/screentext.h"
#include "platform/console/cp437.h"
#include "platform/console/textscreen.h"
#include "platform/graphics/displaylist.h"
#include "platform/keys/keycodes.h"

namespace platform {

void AccessView::Typed(Key key) {
    if (key.IsExtended())
        return;
    if (key.code == kBackspace) {
        announcer_.TypedBackspace();
    } else if (key.code >= 32 && key.code != 127) {
        std::string utf8;
        AppendUtf8(utf8, Cp437ToCodePoint(key.code));
        announcer_.Typed(utf8);
    }
}

bool AccessView::Look(const Picture& picture) {
    std::vector<std::string> lines;
    int cursor_line = -1;
    std::string description;
    if (picture.mode == VideoMode::Text && picture.text != nullptr) {
        const auto rows = TextScreenLines(*picture.text);
        lines.assign(rows.begin(), rows.end());
        // Screen rows count from 1, lines from 0: cursor row 25 gives index 24.
        cursor_line = picture.cursor_row - 1;
    } else if (picture.mode == VideoMode::Graphics) {
        if (picture.display_list != nullptr)
            lines = FigureTextLines(*picture.display_list);
        if (picture.figure != nullptr)
            description = picture.figure->description;
    }
    // A new description leads the news, the new lines follow.
    announcement_ = announcer_.Look(lines);
    if (!description.empty() && description != description_)
        announcement_ = announcement_.empty() ? description : description + "\n" + announcement_;

    // Compared before the members take the new values, as the moves below give the local ones
    // away.
    const bool changed =
        picture.mode != mode_ || lines != lines_ || cursor_line != cursor_line_ || description != description_;
    mode_ = picture.mode;
    lines_ = std::move(lines);
    cursor_line_ = cursor_line;
    description_ = std::move(description);
    return changed || !announcement_.empty();
}

} // namespace platform
