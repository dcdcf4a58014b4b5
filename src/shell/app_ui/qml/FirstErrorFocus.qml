import QtQuick
import Korvanta.AppUi

// After a refused save of a long form: scrolls the first field in error into the scroll
// view's viewport and gives it the keyboard focus, so the message the save left is seen
// wherever the Save button was pressed. A field is in error while it shows an `error` text or
// refuses what was typed (`typedRefused`); the first is the topmost, then the first in reading
// order on its row. A field with an `input` item gets the focus there.
QtObject {
    id: root
    // The form's ScrollView (or a Flickable) and the item whose fields are searched.
    property Item scrollView
    property Item content
    // Room kept above and below the field once it is scrolled to.
    property real margin: 24

    // The errors are bound when the refusal is announced; the layout places the lines they
    // add only at its next polish, so the scroll waits for it.
    function reveal() {
        root.later.restart();
    }

    property Timer later: Timer {
        interval: 0
        onTriggered: root.revealNow()
    }

    function revealNow() {
        if (!root.scrollView || !root.content)
            return false;
        const flick = root.scrollView.contentY !== undefined ? root.scrollView : root.scrollView.contentItem;
        const fields = [];
        root.collect(root.content, fields);
        let best = null;
        let bestAt = null;
        for (let i = 0; i < fields.length; ++i) {
            const at = fields[i].mapToItem(flick.contentItem, 0, 0);
            const sameRow = bestAt !== null && Math.abs(at.y - bestAt.y) < 1;
            const earlierOnRow = sameRow && (Tr.isRightToLeft ? at.x > bestAt.x : at.x < bestAt.x);
            if (best === null || at.y < bestAt.y - 1 || earlierOnRow) {
                best = fields[i];
                bestAt = at;
            }
        }
        if (best === null)
            return false;
        const maxY = Math.max(0, flick.contentHeight - flick.height);
        const top = bestAt.y - root.margin;
        const bottom = bestAt.y + best.height + root.margin;
        if (top < flick.contentY)
            flick.contentY = Math.max(0, Math.min(maxY, top));
        else if (bottom > flick.contentY + flick.height)
            flick.contentY = Math.max(0, Math.min(maxY, bottom - flick.height, top));
        const target = best.input ? best.input : best;
        target.forceActiveFocus(Qt.OtherFocusReason);
        return true;
    }

    function inError(item) {
        return (typeof item.error === "string" && item.error.length > 0) || item.typedRefused === true;
    }

    function collect(item, out) {
        if (!item || !item.visible)
            return;
        if (root.inError(item)) {
            out.push(item);
            return;
        }
        const children = item.children;
        for (let i = 0; i < children.length; ++i)
            root.collect(children[i], out);
    }
}
