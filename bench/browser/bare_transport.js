// The bare page's transport: no program behind it. Loaded before player.js, it stands where
// the Linux edition's message handler would, so the page opens no socket; it notes when the
// page would have told a program of the movie's metadata, of its first command and of a
// failure, and tells the benchmark's watcher with an event.
"use strict";

window.benchArrivals = {};
window.webkit = {messageHandlers: {guide: {postMessage(text) {
    const kinds = {metadata: "frames", fscommand: "command", error: "error"};
    const kind = kinds[JSON.parse(text).type];
    if (kind && !(kind in window.benchArrivals)) {
        window.benchArrivals[kind] = Date.now();
        document.dispatchEvent(new Event("bench-arrival"));
    }
}}}};
