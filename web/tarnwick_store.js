// The user's files kept in the browser: every file of the home that differs from the delivered
// state is an IndexedDB record of its own ("file:" and its path in the home), so that a save
// replaces only the files it changed and tabs open at once never erase each other's files. A save
// writes all it changed in one transaction, so a reload finds each save whole or not at all; of one
// file saved by two tabs the later save is kept whole. A tab tells the others what it saved
// (BroadcastChannel), and they take the files they have not changed themselves, so that what they
// write next starts from the newest copy (the clue file, the names of printouts).
//
// The record of answers (ANSWERS.REC) is a file the program only adds lines to (and now and then
// folds them into one line an item, which keeps what they said): when two tabs both added to it,
// a save keeps the lines each added, so that no answer of either is lost.
//
// On loading every record is checked: what cannot be restored (not a file's bytes, not a name in
// the home, a name taken by a folder) is moved under "set-aside:", which Reset leaves alone, and
// the page says in one line what was set aside. The one record of the earlier version,
// "home" = {version: 1, files: {path: bytes}}, is carried over into records of their own.
'use strict';

window.TarnwickStore = (function () {
  const databaseName = 'tarnwick', storeName = 'files', channelName = 'tarnwick-files';
  const fileKeyPrefix = 'file:', setAsidePrefix = 'set-aside:', earlierRecordKey = 'home';
  // The keys of the files' records lie between these two (';' follows ':').
  const fileKeys = () => IDBKeyRange.bound(fileKeyPrefix, 'file;', false, true);
  const longestNameShown = 60, mostNamesShown = 3;
  const appendedFiles = new Set(['ANSWERS.REC']);

  function openDatabase() {
    return new Promise((resolve, reject) => {
      const request = indexedDB.open(databaseName, 1);
      request.onupgradeneeded = () => request.result.createObjectStore(storeName);
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => reject(request.error);
    });
  }

  // Runs `act(store)` in one transaction; resolves, once it is committed, with what `act` returned
  // (called first when it is a function, for results that requests deliver on the way).
  function transact(mode, act) {
    return openDatabase().then((db) => new Promise((resolve, reject) => {
      let result;
      try {
        const transaction = db.transaction(storeName, mode);
        transaction.oncomplete = () => { db.close(); resolve(typeof result === 'function' ? result() : result); };
        transaction.onerror = transaction.onabort = (event) => {
          db.close();
          reject(transaction.error || (event.target && event.target.error) || new Error('the transaction was aborted'));
        };
        result = act(transaction.objectStore(storeName));
      } catch (error) {
        db.close();
        reject(error);
      }
    }));
  }

  function sameBytes(a, b) {
    if (a.length !== b.length) return false;
    for (let i = 0; i < a.length; i++) if (a[i] !== b[i]) return false;
    return true;
  }

  function startsWith(bytes, prefix) {
    if (prefix.length > bytes.length) return false;
    for (let i = 0; i < prefix.length; i++) if (bytes[i] !== prefix[i]) return false;
    return true;
  }

  function joined(a, b) {
    const bytes = new Uint8Array(a.length + b.length);
    bytes.set(a, 0);
    bytes.set(b, a.length);
    return bytes;
  }

  // A file of added lines as this tab saves it: `mine` is its copy, `base` the copy it started
  // from (what it last knew), `stored` what the store holds now, which another tab may have saved
  // since. The lines the other tab added after `base` follow this tab's copy; or, when this tab
  // only added to `base`, its lines follow the stored copy. When neither copy starts from `base`
  // (both tabs folded the record) the later save is kept whole, as for any other file.
  function mergedLines(base, mine, stored) {
    // A stored copy equal to this tab's is no copy of it: the other tab added the same lines (the
    // same answers on the same day), and both are kept.
    if (!(stored instanceof Uint8Array) || sameBytes(stored, base)) return mine;
    if (startsWith(mine, base)) return joined(stored, mine.subarray(base.length));
    if (startsWith(stored, base)) return joined(mine, stored.subarray(base.length));
    return mine;
  }

  function errorName(error) {
    return (error && error.name) || String(error);
  }

  function shownName(path) {
    if (typeof path !== 'string') return 'the record of all files';
    if (path === '') return '(no name)';
    return path.length > longestNameShown ? path.substring(0, longestNameShown) + '…' : path;
  }

  // `homeDir`: the home folder in the program's file system. `say(text)`: shows a line on the page.
  function open(homeDir, say) {
    // What this tab last knew of each file, as stored or as delivered: its time, size and bytes.
    // A file whose bytes differ from these is one this tab changed.
    const known = new Map();
    const state = { restored: false, saving: false, again: false, resetting: false, saves: 0, notice: '' };
    const othersSaves = [];  // told of before the restore was done
    const channel = typeof BroadcastChannel === 'function' ? new BroadcastChannel(channelName) : null;

    function eachFile(dir, visit) {
      for (const name of FS.readdir(dir)) {
        if (name === '.' || name === '..') continue;
        const path = dir + '/' + name;
        const stat = FS.stat(path);
        if (FS.isDir(stat.mode)) eachFile(path, visit);
        else if (FS.isFile(stat.mode)) visit(path.substring(homeDir.length + 1), stat);
      }
    }
    function nodeAt(path) {
      const found = FS.analyzePath(path);
      return found.exists ? found.object : null;
    }
    function entryOf(path, stat, bytes) {
      return { mtimeMs: stat.mtime.getTime(), size: stat.size, bytes: bytes || FS.readFile(homeDir + '/' + path) };
    }
    // The file at `path` as this tab has it now, or null when it has none; `entry` is what was
    // known of it, whose bytes are taken again when only its time changed.
    function currentEntry(path, entry) {
      const node = nodeAt(homeDir + '/' + path);
      if (!node || !FS.isFile(node.mode)) return null;
      const stat = FS.stat(homeDir + '/' + path);
      if (entry && entry.mtimeMs === stat.mtime.getTime() && entry.size === stat.size) return entry;
      const now = entryOf(path, stat);
      return entry && sameBytes(entry.bytes, now.bytes) ? Object.assign(entry, { mtimeMs: now.mtimeMs }) : now;
    }
    function unchangedHere(path) {
      const entry = known.get(path);
      const now = currentEntry(path, entry);
      return now === entry || (now === null && entry === undefined);
    }
    function rememberAll() {
      known.clear();
      eachFile(homeDir, (path, stat) => known.set(path, entryOf(path, stat)));
    }
    function notify(text) {
      if (state.notice === text) return;
      state.notice = text;
      say(text);
    }
    function refused(error) {
      notify('Settings, clues and printouts will not be kept: this browser does not let the page store them (' +
             errorName(error) + ').');
    }

    // Writes `bytes` as the home's file `path`; returns why it cannot, or null.
    function restoreFile(path, bytes) {
      if (typeof path !== 'string' || path.includes('\0') ||
          path.split('/').some((part) => part === '' || part === '.' || part === '..'))
        return 'not a name of a file in the home';
      if (!(bytes instanceof Uint8Array)) return "not a file's contents";
      const parts = path.split('/');
      for (let i = 1; i < parts.length; i++) {
        const folder = parts.slice(0, i).join('/');
        const node = nodeAt(homeDir + '/' + folder);
        if (node && !FS.isDir(node.mode)) return shownName(folder) + ' is a file';
      }
      const node = nodeAt(homeDir + '/' + path);
      if (node && FS.isDir(node.mode)) return 'a folder has that name';
      try {
        if (parts.length > 1) FS.mkdirTree(homeDir + '/' + parts.slice(0, -1).join('/'));
        FS.writeFile(homeDir + '/' + path, bytes);
      } catch (error) {
        return 'it cannot be written (' + (error.errno !== undefined ? 'error ' + error.errno : errorName(error)) + ')';
      }
      return null;
    }

    function isEarlierRecord(value) {
      return value !== null && typeof value === 'object' && value.version === 1 &&
             value.files !== null && typeof value.files === 'object' &&
             Object.getPrototypeOf(value.files) === Object.prototype;
    }

    // Lays the stored files over the freshly filled home; never throws, so the program always
    // starts.
    async function restore() {
      let records = null;
      try {
        records = await transact('readonly', (store) => {
          const keys = store.getAllKeys(), values = store.getAll();
          return () => keys.result.map((key, i) => [key, values.result[i]]);
        });
      } catch (error) {
        refused(error);
      }
      if (records) {
        try {
          await restoreRecords(records);
        } catch (error) {  // a fault of this code: the program still starts, on what was restored
          console.error(error);
          notify('Some kept files could not be restored (' + errorName(error) + ').');
        }
      }
      rememberAll();
      state.restored = true;
      for (const message of othersSaves.splice(0)) takeOthersSave(message);
    }

    async function restoreRecords(records) {
      const setAside = [];  // { key, path, why, value }: key is the record's, when it goes whole
      const restoredNow = new Set(), carried = [];
      for (const [key, value] of records) {
        if (typeof key !== 'string' || !key.startsWith(fileKeyPrefix)) continue;
        const path = key.substring(fileKeyPrefix.length);
        const why = restoreFile(path, value);
        if (why) setAside.push({ key, path, why, value });
        else restoredNow.add(path);
      }
      const earlier = records.find(([key]) => key === earlierRecordKey);
      if (earlier && !isEarlierRecord(earlier[1])) {
        setAside.push({ key: earlierRecordKey, path: null, why: 'not in a form this version reads', value: earlier[1] });
      } else if (earlier) {
        for (const [path, bytes] of Object.entries(earlier[1].files)) {
          if (restoredNow.has(path)) continue;  // saved since by this version: newer
          const why = restoreFile(path, bytes);
          if (why) setAside.push({ key: null, path, why, value: bytes });
          else carried.push([path, bytes]);
        }
      }
      if (!earlier && setAside.length === 0) return;

      const setAsideMs = Date.now();
      let moved = true;
      try {
        await transact('readwrite', (store) => {
          for (const [path, bytes] of carried) {
            // A save of another tab since this one read the records is newer than the carried copy.
            const key = fileKeyPrefix + path;
            const request = store.getKey(key);
            request.onsuccess = () => { if (request.result === undefined) store.put(bytes, key); };
          }
          setAside.forEach(({ key, path, why, value }, i) => {
            store.put({ setAsideMs, from: key || earlierRecordKey, path, why, value },
                      setAsidePrefix + new Date(setAsideMs).toISOString() + ' ' + i);
            if (key && key !== earlierRecordKey) store.delete(key);
          });
          if (earlier) store.delete(earlierRecordKey);
        });
      } catch (error) {
        moved = false;  // all stays as it was, and the next load tries again
      }
      if (setAside.length === 0) return;
      const named = setAside.slice(0, mostNamesShown).map(({ path, why }) => shownName(path) + ' (' + why + ')');
      if (setAside.length > mostNamesShown) named.push('and ' + (setAside.length - mostNamesShown) + ' more');
      notify((moved ? 'Set aside, not restored: ' : 'Not restored: ') + named.join('; ') + '.');
    }

    // Another tab saved these files: this tab takes each it has not changed itself.
    async function takeOthersSave(message) {
      if (!message || !Array.isArray(message.changed) || !Array.isArray(message.removed)) return;
      if (!state.restored) { othersSaves.push(message); return; }
      if (state.resetting) return;
      const paths = message.changed.filter((path) => typeof path === 'string');
      let stored;
      try {
        stored = await transact('readonly', (store) => {
          const requests = paths.map((path) => [path, store.get(fileKeyPrefix + path)]);
          return () => requests.map(([path, request]) => [path, request.result]);
        });
      } catch (error) {
        return;
      }
      for (const [path, bytes] of stored) {
        if (bytes === undefined || !unchangedHere(path)) continue;
        if (restoreFile(path, bytes) === null)
          known.set(path, entryOf(path, FS.stat(homeDir + '/' + path)));
      }
      for (const path of message.removed) {
        if (typeof path !== 'string' || !known.has(path) || !unchangedHere(path)) continue;
        try {
          FS.unlink(homeDir + '/' + path);
          known.delete(path);
        } catch (error) { /* gone already */ }
      }
    }
    if (channel) channel.onmessage = (event) => takeOthersSave(event.data);

    // Stores the files this tab changed since it last knew them, and forgets those it removed.
    function save() {
      if (!state.restored || state.resetting) return;
      if (state.saving) { state.again = true; return; }
      const changed = [], seen = new Set();
      eachFile(homeDir, (path) => {
        seen.add(path);
        const entry = known.get(path);
        const now = currentEntry(path, entry);
        if (now !== entry) changed.push([path, now]);
      });
      const removed = [...known.keys()].filter((path) => !seen.has(path));
      if (changed.length === 0 && removed.length === 0) return;
      state.saving = true;
      const merged = new Map();  // path -> the bytes stored, where they are not this tab's copy
      transact('readwrite', (store) => {
        for (const [path, entry] of changed) {
          const key = fileKeyPrefix + path;
          if (!appendedFiles.has(path)) {
            store.put(entry.bytes, key);
            continue;
          }
          const base = known.has(path) ? known.get(path).bytes : new Uint8Array(0);
          const request = store.get(key);
          request.onsuccess = () => {
            const bytes = mergedLines(base, entry.bytes, request.result);
            if (bytes !== entry.bytes) merged.set(path, bytes);
            store.put(bytes, key);
          };
        }
        for (const path of removed) store.delete(fileKeyPrefix + path);
      }).then(() => {
        for (const [path, entry] of changed) {
          const bytes = merged.get(path);
          if (!bytes) {
            known.set(path, entry);
            continue;
          }
          // This tab takes the merged copy, with what the program added since the save began.
          const node = nodeAt(homeDir + '/' + path);
          const now = node && FS.isFile(node.mode) ? FS.readFile(homeDir + '/' + path) : entry.bytes;
          const added = startsWith(now, entry.bytes) ? now.subarray(entry.bytes.length) : new Uint8Array(0);
          if (restoreFile(path, joined(bytes, added)) === null)
            known.set(path, entryOf(path, FS.stat(homeDir + '/' + path), added.length ? bytes : undefined));
        }
        for (const path of removed) known.delete(path);
        state.saves++;
        if (channel) channel.postMessage({ changed: changed.map(([path]) => path), removed });
      }, refused).finally(() => {
        state.saving = false;
        if (state.again) { state.again = false; save(); }
      });
    }

    // Forgets the kept files (what was set aside stays); resolves when done, or failed.
    function reset() {
      state.resetting = true;
      return transact('readwrite', (store) => {
        store.delete(earlierRecordKey);
        store.delete(fileKeys());
      }).catch((error) => console.warn('the kept files could not be forgotten: ' + error));
    }

    return {
      restore, save, reset,
      get saves() { return state.saves; },
      get saving() { return state.saving || state.again; },
      get notice() { return state.notice; },
    };
  }

  return { open };
})();
