// The page side of the web back end, placed in front of the generated module code so that it sees
// the file system. It keeps the data directory in the browser's persistent storage (IndexedDB
// through IDBFS): the stored files are copied in before main() starts, and every file the game
// replaces there is written back (the C++ side asks for it after each replace). Storage that is
// missing, denied or full leaves the game running on an in-memory folder; the page says so once.
//
// Module.hs is the page's small window into the running game, for the page itself and the browser
// tests: the storage state, the files of the data directory and the game's state dump.

/* global Module, FS, IDBFS, addRunDependency, removeRunDependency, UTF8ToString */

Module.hs = Module.hs || {};
(function (hs) {
    // Must match the --data-dir the page passes.
    var dataDir = hs.dataDir || '/save';
    hs.dataDir = dataDir;
    // A sync that has not called back in this time is taken as failed (IndexedDB can drop an
    // aborted transaction without any callback).
    var syncTimeoutMs = 10000;

    hs.storage = {
        persistent: false,  // the data directory is backed by IndexedDB
        problem: '',        // why it is not, or why the last write failed
        loaded: false,      // the stored files have been copied in (or there were none to copy)
        syncs: 0,           // completed writes to storage
        failures: 0,
        inFlight: false,
        pending: false,
    };
    var told = false;

    function say(kind, message) {
        hs.storage.problem = message;
        if (told)
            return;
        told = true;
        console.warn('haggle-street: ' + message);
        if (typeof hs.onStorageProblem === 'function')
            hs.onStorageProblem(kind, message);
    }

    function describe(err) {
        if (!err)
            return 'unknown error';
        if (err.name)
            return err.name + (err.message ? ': ' + err.message : '');
        return String(err);
    }

    function storageUsable() {
        try {
            return typeof indexedDB !== 'undefined' && indexedDB !== null &&
                typeof indexedDB.open === 'function';
        } catch (e) {
            return false;  // some browsers throw on touching indexedDB when storage is blocked
        }
    }

    // Writes the data directory to IndexedDB; calls that arrive while one is under way are folded
    // into one more write after it.
    hs.sync = function () {
        if (!hs.storage.persistent)
            return;
        if (hs.storage.inFlight) {
            hs.storage.pending = true;
            return;
        }
        hs.storage.inFlight = true;
        hs.storage.pending = false;
        var finished = false;
        var timer = setTimeout(function () { done({ name: 'TimeoutError', message: 'no answer from storage' }); },
                               syncTimeoutMs);
        function done(err) {
            if (finished)
                return;
            finished = true;
            clearTimeout(timer);
            hs.storage.inFlight = false;
            if (err) {
                hs.storage.failures++;
                say('full', 'Progress is not being saved: the browser refused to store it (' + describe(err) +
                    '). The game goes on; it will try again at the next save.');
            } else {
                hs.storage.syncs++;
            }
            if (hs.storage.pending)
                hs.sync();
        }
        try {
            FS.syncfs(false, done);
        } catch (e) {
            done(e);
        }
    };

    hs.readFile = function (name) {
        try {
            return FS.readFile(dataDir + '/' + name);
        } catch (e) {
            return null;
        }
    };
    hs.writeFile = function (name, bytes) {
        FS.writeFile(dataDir + '/' + name, bytes);
        hs.sync();
    };
    hs.state = function () {
        if (!Module.calledRun || typeof Module._hs_web_state_dump !== 'function')
            return null;  // the game has not started yet
        var text = UTF8ToString(Module._hs_web_state_dump());
        return text ? JSON.parse(text) : null;
    };

    // The work of the last frames in milliseconds, oldest first.
    hs.frameTimes = function () {
        if (!Module.calledRun || typeof Module._hs_web_frame_times !== 'function')
            return [];
        var text = UTF8ToString(Module._hs_web_frame_times());
        return text ? text.split(',').map(Number) : [];
    };

    Module.preRun = Module.preRun || [];
    if (typeof Module.preRun === 'function')
        Module.preRun = [Module.preRun];
    Module.preRun.push(function () {
        FS.mkdir(dataDir, 0o700);  // the player's own, as on the desktop
        if (!storageUsable()) {
            hs.storage.loaded = true;
            say('denied', 'Progress cannot be saved: this browser gives the page no storage. The game runs without saving.');
            return;
        }
        FS.mount(IDBFS, {}, dataDir);
        FS.chmod(dataDir, 0o700);  // the mount's root starts open to all
        hs.storage.persistent = true;
        addRunDependency('hs-storage');
        var started = false;
        function ready(err) {
            if (started)
                return;
            started = true;
            if (err) {
                hs.storage.persistent = false;
                say('denied', 'Progress cannot be saved: the browser denied the page its storage (' + describe(err) +
                    '). The game runs without saving.');
            }
            hs.storage.loaded = true;
            removeRunDependency('hs-storage');
        }
        // A storage that never answers must not keep the game from starting.
        setTimeout(function () { ready({ name: 'TimeoutError', message: 'no answer from storage' }); }, syncTimeoutMs);
        try {
            FS.syncfs(true, ready);
        } catch (e) {
            ready(e);
        }
    });
})(Module.hs);
