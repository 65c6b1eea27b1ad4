// The page side of the web back end, placed in front of the generated module code so that it sees
// the file system. It keeps the data directory in the browser's persistent storage (IndexedDB
// through IDBFS): the stored files are copied in before main() starts, and every file the game
// replaces there is written back (the C++ side asks for it after each replace). Storage that is
// missing, denied or full leaves the game running on an in-memory folder; the page says so once.
//
// IndexedDB only answers later, and a page being left (a reload, a navigation, a closed tab) does
// not wait for it: the write started on the way out is lost. So every replaced file also goes, in
// the same call, to a second store that is written at once: localStorage, one entry per file, as
// "HS1 <length> <crc32> <mtime ms> <base64>". At load the newer whole copy of the two is taken.
//
// Only one tab may write the save: the first holds a Web Lock for as long as it lives; a second tab
// plays on without saving and says so, so it never writes over the first one's progress.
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
    // The second store's entries: this prefix and the file's name.
    var mirrorPrefix = hs.mirrorPrefix || ('haggle-street:' + dataDir + '/');
    hs.mirrorPrefix = mirrorPrefix;
    var lockName = 'haggle-street:' + dataDir;

    hs.storage = {
        persistent: false,  // the data directory is backed by IndexedDB
        problem: '',        // why it is not, or why the last write failed
        loaded: false,      // the stored files have been copied in (or there were none to copy)
        syncs: 0,           // completed writes to storage
        failures: 0,
        inFlight: false,
        pending: false,
        mirror: false,      // the second store (localStorage) takes copies
        mirrorProblem: '',  // why it does not, or why its last write failed
        mirrored: 0,        // copies written to it
        mirrorFailures: 0,
        restored: [],       // files taken from it at load, being newer than IndexedDB's
        otherTab: false,    // another tab holds the save: this one writes nothing
    };
    var told = false;
    var toldMirror = false;
    var lastMirrorOk = true;  // the last file replaced reached the second store

    function say(kind, message) {
        hs.storage.problem = message;
        if (told)
            return;
        told = true;
        console.warn('haggle-street: ' + message);
        if (typeof hs.onStorageProblem === 'function')
            hs.onStorageProblem(kind, message);
    }

    // The second store's own trouble is a console line, once: while IndexedDB takes the saves the
    // player loses nothing by it.
    function sayMirror(message) {
        hs.storage.mirrorProblem = message;
        if (toldMirror)
            return;
        toldMirror = true;
        console.warn('haggle-street: ' + message);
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

    // localStorage, or the reason there is none (blocked storage throws on the mere access).
    function localStore() {
        try {
            var store = window.localStorage;
            if (!store)
                return { error: 'the browser has no localStorage' };
            return { store: store };
        } catch (e) {
            return { error: describe(e) };
        }
    }

    // --- the second store's format ----------------------------------------------------------

    var crcTable = null;
    function crc32(bytes) {
        if (!crcTable) {
            crcTable = new Uint32Array(256);
            for (var n = 0; n < 256; n++) {
                var c = n;
                for (var k = 0; k < 8; k++)
                    c = (c & 1) ? (0xEDB88320 ^ (c >>> 1)) : (c >>> 1);
                crcTable[n] = c >>> 0;
            }
        }
        var crc = 0xFFFFFFFF;
        for (var i = 0; i < bytes.length; i++)
            crc = crcTable[(crc ^ bytes[i]) & 0xFF] ^ (crc >>> 8);
        return (crc ^ 0xFFFFFFFF) >>> 0;
    }
    function hex8(n) {
        return ('0000000' + n.toString(16)).slice(-8);
    }
    function toBase64(bytes) {
        var text = '';
        for (var i = 0; i < bytes.length; i += 0x8000)
            text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
        return btoa(text);
    }

    function encodeCopy(bytes, mtime) {
        return 'HS1 ' + bytes.length + ' ' + hex8(crc32(bytes)) + ' ' + mtime + ' ' + toBase64(bytes);
    }

    // { bytes, mtime } of an entry, or { error } saying what is wrong with it.
    function decodeCopy(text) {
        var m = /^HS1 (\d{1,9}) ([0-9a-f]{8}) (\d{1,16}) ([A-Za-z0-9+/]*={0,2})$/.exec(text || '');
        if (!m)
            return { error: 'not a copy the game wrote' };
        var raw;
        try {
            raw = atob(m[4]);
        } catch (e) {
            return { error: 'its text is not base64' };
        }
        var length = Number(m[1]);
        if (raw.length !== length)
            return { error: 'it holds ' + raw.length + ' bytes of ' + length + ' (torn)' };
        var bytes = new Uint8Array(length);
        for (var i = 0; i < length; i++)
            bytes[i] = raw.charCodeAt(i);
        if (hex8(crc32(bytes)) !== m[2])
            return { error: 'its checksum does not match' };
        return { bytes: bytes, mtime: Number(m[3]) };
    }
    hs.encodeCopy = encodeCopy;
    hs.decodeCopy = decodeCopy;

    // --- writing ----------------------------------------------------------------------------

    // Copies one replaced file of the data directory to the second store, at once.
    function mirror(path) {
        if (!hs.storage.mirror || path.indexOf(dataDir + '/') !== 0)
            return;
        var name = path.slice(dataDir.length + 1);
        var local = localStore();
        try {
            if (!local.store)
                throw { name: 'SecurityError', message: local.error };
            var bytes = FS.readFile(path);
            var mtime = FS.stat(path).mtime.getTime();
            local.store.setItem(mirrorPrefix + name, encodeCopy(bytes, mtime));
            hs.storage.mirrored++;
            lastMirrorOk = true;
        } catch (e) {
            hs.storage.mirrorFailures++;
            lastMirrorOk = false;
            // An older copy left there would lose to IndexedDB's newer one anyway; gone, it cannot
            // confuse anyone.
            try {
                local.store.removeItem(mirrorPrefix + name);
            } catch (ignored) {
            }
            sayMirror('the second copy of the save (localStorage) was refused (' + describe(e) +
                      '); IndexedDB alone keeps it.');
            if (!hs.storage.persistent)
                say('denied', 'Progress cannot be saved: this browser gives the page no storage. The game runs without saving.');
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
                if (hs.storage.mirror && lastMirrorOk) {
                    sayMirror('IndexedDB refused the save (' + describe(err) +
                              '); the second copy in localStorage keeps it.');
                } else {
                    say('full', 'Progress is not being saved: the browser refused to store it (' + describe(err) +
                        '). The game goes on; it will try again at the next save.');
                }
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

    // The C++ side calls this after each file it has put in place: first the synchronous copy,
    // then IndexedDB's write, which may finish after the page is gone.
    hs.fileReplaced = function (path) {
        if (hs.storage.otherTab)
            return;
        mirror(path);
        hs.sync();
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
        hs.fileReplaced(dataDir + '/' + name);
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

    // --- loading ----------------------------------------------------------------------------

    // Puts each whole copy of the second store that is newer than the folder's (or that the folder
    // lacks) into the folder; a damaged one is moved aside under ".unreadable" and ignored.
    function restoreMirror() {
        var local = localStore();
        if (!local.store) {
            if (hs.storage.persistent)
                sayMirror('there is no second copy of the save (localStorage: ' + local.error + '); IndexedDB alone keeps it.');
            return;
        }
        var store = local.store;
        var names = [];
        try {
            for (var i = 0; i < store.length; i++) {
                var key = store.key(i);
                if (key && key.indexOf(mirrorPrefix) === 0) {
                    var name = key.slice(mirrorPrefix.length);
                    if (/^[A-Za-z0-9._-]+$/.test(name) && !/\.unreadable$/.test(name))
                        names.push(name);
                }
            }
        } catch (e) {
            sayMirror('the second copy of the save cannot be read (' + describe(e) + '); IndexedDB alone keeps it.');
            return;
        }
        hs.storage.mirror = true;
        names.forEach(function (name) {
            var key = mirrorPrefix + name;
            var text = store.getItem(key);
            var copy = decodeCopy(text);
            var path = dataDir + '/' + name;
            if (copy.error) {
                console.warn('haggle-street: the second copy of ' + name + ' in localStorage is damaged (' +
                             copy.error + '); it is ignored and kept aside as ' + key + '.unreadable');
                try {
                    store.removeItem(key);
                    store.setItem(key + '.unreadable', text);
                } catch (e) {
                    // No room to keep it: it is gone, and IndexedDB's copy counts.
                }
                return;
            }
            var have = null;
            try {
                have = FS.stat(path).mtime.getTime();
            } catch (e) {
                // not in IndexedDB at all
            }
            if (have !== null && copy.mtime <= have)
                return;
            FS.writeFile(path, copy.bytes);
            FS.chmod(path, 0o600);
            FS.utime(path, copy.mtime, copy.mtime);
            hs.storage.restored.push(name);
            console.log('haggle-street: ' + name + ' taken from localStorage, newer than IndexedDB\'s copy' +
                        (have === null ? ' (which had none)' : ''));
        });
        // What came from the second store goes back into IndexedDB too.
        if (hs.storage.restored.length > 0)
            setTimeout(hs.sync, 0);
    }

    // Asks for the one lock of the save; calls back with true when this tab holds it. A browser
    // without Web Locks gets true: it cannot tell, and one tab is by far the usual case.
    function holdSaveLock(answer) {
        if (typeof navigator === 'undefined' || !navigator.locks || typeof navigator.locks.request !== 'function') {
            answer(true);
            return;
        }
        try {
            navigator.locks.request(lockName, { ifAvailable: true }, function (lock) {
                answer(!!lock);
                // Held until the tab goes.
                return lock ? new Promise(function () {}) : undefined;
            }).catch(function (e) {
                console.warn('haggle-street: cannot ask whether another tab has the game open (' + describe(e) + ')');
                answer(true);
            });
        } catch (e) {
            answer(true);
        }
    }

    Module.preRun = Module.preRun || [];
    if (typeof Module.preRun === 'function')
        Module.preRun = [Module.preRun];
    Module.preRun.push(function () {
        FS.mkdir(dataDir, 0o700);  // the player's own, as on the desktop
        addRunDependency('hs-storage');
        var waiting = 2;  // the lock's answer and the stored files
        var ownsSave = true;
        var idbProblem = '';
        function oneReady() {
            if (--waiting > 0)
                return;
            restoreMirror();
            if (!ownsSave) {
                hs.storage.otherTab = true;
                hs.storage.persistent = false;
                hs.storage.mirror = false;
                say('other-tab', 'Haggle Street is open in another tab: progress made here is not saved.');
            } else if (!hs.storage.persistent && !hs.storage.mirror) {
                say('denied', hs.storage.problem ||
                    'Progress cannot be saved: this browser gives the page no storage. The game runs without saving.');
            } else if (!hs.storage.persistent) {
                sayMirror(idbProblem + '; localStorage alone keeps the saves.');
                hs.storage.problem = '';
            }
            hs.storage.loaded = true;
            removeRunDependency('hs-storage');
        }
        holdSaveLock(function (owns) {
            ownsSave = owns;
            oneReady();
        });
        if (!storageUsable()) {
            idbProblem = 'the browser gives the page no IndexedDB';
            hs.storage.problem = 'Progress cannot be saved: this browser gives the page no storage. The game runs without saving.';
            oneReady();
            return;
        }
        FS.mount(IDBFS, {}, dataDir);
        FS.chmod(dataDir, 0o700);  // the mount's root starts open to all
        hs.storage.persistent = true;
        var started = false;
        function ready(err) {
            if (started)
                return;
            started = true;
            if (err) {
                hs.storage.persistent = false;
                idbProblem = 'the browser denied the page IndexedDB (' + describe(err) + ')';
                hs.storage.problem = 'Progress cannot be saved: the browser denied the page its storage (' + describe(err) +
                    '). The game runs without saving.';
            }
            oneReady();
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
