// The movie control's page: creates the player, loads the movie and passes the movie's
// commands and the player's news to the program, which answers through guide.receive. The
// same page plays in the Linux edition's web view and in the user's browser; each message
// either way is a JSON text.
"use strict";

// The player's files and the movie lie beside the page, wherever it is served from.
const pageFolder = new URL(".", document.baseURI).href;

window.RufflePlayer = window.RufflePlayer || {};
window.RufflePlayer.config = {
    publicPath: pageFolder + "ruffle/",
    // The movie's commands reach the program only with script access.
    allowScriptAccess: true,
    // Transparent: the stage colour is the page's, so that "bgcolor" can change it.
    wmode: "transparent",
    autoplay: "on",
    unmuteOverlay: "hidden",
    splashScreen: false,
    letterbox: "on",
    openUrlMode: "deny",
    warnOnUnsupportedContent: false,
};

// To the program: the web view's message handler where the Linux edition gives one, else the
// socket of the program that served the page, whose address holds the page's secret (its
// first path segment). Messages written before the socket opens wait for it.
const transport = (() => {
    const handler = window.webkit?.messageHandlers?.guide;
    if (handler) return {send: (text) => handler.postMessage(text)};
    const secret = location.pathname.split("/")[1];
    const socket = new WebSocket(`ws://${location.host}/${secret}/socket`);
    const waiting = [];
    socket.addEventListener("open", () => {
        for (const text of waiting.splice(0)) socket.send(text);
    });
    socket.addEventListener("message", (event) => guide.receive(event.data));
    // The program has gone: nothing steers the movie any more.
    socket.addEventListener("close", () => guide.receive(JSON.stringify({call: "end"})));
    // The program sees the page go with its socket.
    window.addEventListener("pagehide", () => socket.close());
    return {
        send(text) {
            if (socket.readyState === WebSocket.OPEN) socket.send(text);
            else if (socket.readyState === WebSocket.CONNECTING) waiting.push(text);
        },
    };
})();

// The program may start the page again: the start its address names goes with every message,
// so that a page being replaced is not heard as its successor.
const pageStart = new URLSearchParams(location.search).get("start");

const guide = (() => {
    const post = (message) =>
        transport.send(JSON.stringify(pageStart === null ? message : {...message, start: pageStart}));
    let player = null;
    // "showall" fits the movie inside the window; "noborder" covers the window with it,
    // cropping what overflows. The player fits its element, so the element is sized.
    let scale = "showall";
    let movieSize = null;
    let ended = false;

    function layout() {
        if (!player || !movieSize) return;
        const width = window.innerWidth, height = window.innerHeight;
        let w = width, h = height;
        if (scale === "noborder") {
            const factor = Math.max(width / movieSize.width, height / movieSize.height);
            w = movieSize.width * factor;
            h = movieSize.height * factor;
        }
        player.style.width = w + "px";
        player.style.height = h + "px";
        player.style.left = (width - w) / 2 + "px";
        player.style.top = (height - h) / 2 + "px";
    }

    function colourText(rgb) {
        return "#" + (rgb & 0xffffff).toString(16).padStart(6, "0");
    }

    // The program hears of the page's first failure only: the later ones follow from it.
    let failed = false;
    function fail(reason) {
        if (failed) return;
        failed = true;
        post({type: "error", reason: reason});
    }

    // The player tells a failure in its own panel, in the user's language: that text is its
    // reason.
    function reportFailure(player) {
        const watcher = new MutationObserver(() => {
            const body = player.shadowRoot.getElementById("panic-body");
            if (!body) return;
            watcher.disconnect();
            const lines = Array.from(body.querySelectorAll("p"), (line) => line.textContent.trim());
            fail(lines.filter((line) => line).join(" "));
        });
        watcher.observe(player.shadowRoot, {childList: true, subtree: true});
    }

    function errorText(error) {
        return String(error && error.message || error);
    }
    // A player that cannot even be made, one that gives up without its panel (a load it
    // abandons), or whose code fails uncaught before the movie is known, fails to start:
    // without this the program would wait on a dead page until its limit.
    function failToStart(error) {
        fail("плеер не запустился: " + errorText(error));
    }
    // Once the movie plays, a trap in the player's WebAssembly has stopped it for good,
    // though it shows no panel: every later call finds its state still taken.
    function failWhilePlaying(error) {
        if (error instanceof WebAssembly.RuntimeError) fail("сбой плеера: " + errorText(error));
    }
    let metadataKnown = false;
    function failUncaught(error) {
        if (metadataKnown) failWhilePlaying(error);
        else failToStart(error);
    }
    window.addEventListener("error", (event) => failUncaught(event.error ?? event.message));
    window.addEventListener("unhandledrejection", (event) => failUncaught(event.reason));

    function load(url) {
        try {
            start(url);
        } catch (error) {
            failToStart(error);
        }
    }

    function start(url) {
        player = window.RufflePlayer.newest().createPlayer();
        player.style.width = "100%";
        player.style.height = "100%";
        document.getElementById("stage").appendChild(player);
        player.addEventListener("loadedmetadata", () => {
            metadataKnown = true;
            const metadata = player.ruffle().metadata;
            movieSize = {width: metadata.width, height: metadata.height};
            if (metadata.backgroundColor) document.body.style.backgroundColor = metadata.backgroundColor;
            layout();
            post({type: "metadata", frames: metadata.numFrames});
        });
        player.ruffle().addFSCommandHandler((command, args) => {
            post({type: "fscommand", command: String(command), args: String(args)});
            return true;
        });
        reportFailure(player);
        player.ruffle().load({url: url}).catch(failToStart);
        window.addEventListener("resize", layout);
    }

    // A browser enters full screen only on the user's gesture. A command that arrives too
    // long after the click that sent it is refused: the page then enters full screen at the
    // user's next click or key in it, unless the movie has asked for the window back.
    let fullscreenWanted = false;
    function enterFullscreenOnGesture() {
        if (fullscreenWanted && !document.fullscreenElement) {
            document.documentElement.requestFullscreen().catch(() => {});
        }
    }
    window.addEventListener("pointerdown", enterFullscreenOnGesture, true);
    window.addEventListener("keydown", enterFullscreenOnGesture, true);

    function setFullscreen(on) {
        fullscreenWanted = on;
        if (on && !document.fullscreenElement) {
            document.documentElement.requestFullscreen().catch(() => {});
        } else if (!on && document.fullscreenElement) {
            document.exitFullscreen().catch(() => {});
        }
    }

    // The guide has ended: its movie stops and the page says so. The window is the user's
    // to close: a page may not close a window it did not open.
    function end() {
        if (ended) return;
        ended = true;
        fullscreenWanted = false;
        if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
        const stage = document.getElementById("stage");
        stage.replaceChildren();
        player = null;
        document.body.style.backgroundColor = "#fff";
        const notice = document.createElement("p");
        notice.id = "ended";
        notice.textContent = "Работа пособия завершена";
        stage.appendChild(notice);
    }

    const calls = {
        setBackgroundColor(rgb) { document.body.style.backgroundColor = colourText(rgb); },
        setMenu(enabled) { player.ruffle().loadedConfig.contextMenu = enabled ? "on" : "off"; },
        setScale(mode) { scale = mode.toLowerCase(); layout(); },
        setFullscreen,
        setTitle(caption) { document.title = caption; },
        end,
        // The program spends the player's second start: the page loads again.
        reload() { location.reload(); },
    };

    return {
        load,
        // One call of the program's, as a JSON text: {"call": NAME, "value": VALUE}.
        receive(text) {
            const message = JSON.parse(text);
            if (!Object.hasOwn(calls, message.call)) throw new Error("no such call: " + message.call);
            if (!ended) calls[message.call](message.value);
        },
    };
})();

// The program serves the movie it was given under this one address.
window.addEventListener("DOMContentLoaded", () => guide.load(pageFolder + "movie/main.swf"));
