// The movie control's page: creates the player, loads the movie and passes the movie's
// commands and the player's news to the program, which answers through guide.* below.
"use strict";

window.RufflePlayer = window.RufflePlayer || {};
window.RufflePlayer.config = {
    publicPath: "guide://player/ruffle/",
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

const guide = (() => {
    const post = (message) => window.webkit.messageHandlers.guide.postMessage(message);
    let player = null;
    // "showall" fits the movie inside the window; "noborder" covers the window with it,
    // cropping what overflows. The player fits its element, so the element is sized.
    let scale = "showall";
    let movieSize = null;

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

    // A player that cannot even be made, or one that gives up without its panel (a load it
    // abandons), fails too: without this the program would wait on a silent page.
    function failToStart(error) {
        fail("плеер не запустился: " + String(error && error.message || error));
    }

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

    return {
        load,
        setBackgroundColor(rgb) { document.body.style.backgroundColor = colourText(rgb); },
        setMenu(enabled) { player.ruffle().loadedConfig.contextMenu = enabled ? "on" : "off"; },
        setScale(mode) { scale = mode.toLowerCase(); layout(); },
    };
})();

// The program serves the movie it was given under this one address.
window.addEventListener("DOMContentLoaded", () => guide.load("guide://player/movie/main.swf"));
