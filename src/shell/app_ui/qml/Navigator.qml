pragma Singleton
import QtQuick
import QtQuick.Controls
import Korvanta.Core

// Pushes and pops the pages above the root view. The root view hands over its stack.
QtObject {
    // The root view's StackView (untyped: the root view's own subtype does not convert to it).
    property var stack: null

    // Feedback on screen, through the controller's one message road (its queue and its
    // durations). `options` may ask for the confirmation card of a done step
    // ({confirmation: true}).
    function showSnack(title, message, isError, options) {
        Workshop.feedback.requestSnack(title, message, !!isError, !!(options && options.confirmation));
    }

    // Pushes `component` with `properties`; slides in from the side, or from the bottom when
    // options.fromBottom is set, over options.duration milliseconds. Returns the page.
    function push(component, properties, options) {
        if (!stack) {
            console.warn("No page stack to push on");
            return null;
        }
        const o = options || {};
        stack.enterFromBottom = !!o.fromBottom;
        stack.enterDuration = o.duration !== undefined ? o.duration : 300;
        return stack.push(component, properties || {});
    }

    // A form as a page of its own; `onResult` receives what the form closes with (undefined
    // when it is closed without a value); `options` as push() takes them.
    function openStableFormPage(component, properties, onResult, options) {
        const page = push(component, properties, options || {});
        if (page && onResult)
            page.resultHandler = onResult;
        return page;
    }

    // Closes `page` (the top page) and hands `result` to whoever opened it.
    function close(page, result) {
        if (!stack || !page || stack.currentItem !== page)
            return;
        const handler = page.resultHandler;
        stack.pop();
        if (handler)
            handler(result);
    }
}
