// Runs inside the game's script before main: lays out the data folder at /data, brings the
// saved progress back from the browser's storage into /save, and fills in window.tripeaks for
// the page's scripts.
//
// The data folder: data/index.json lists every file with its size. The files the start and the
// first level need come in one piece (data/first.pack, listed under "first"); every other file
// is an empty placeholder of the right size that fetches itself from data/ when it is first
// read, so a player downloads the levels, map pages and music they reach and no more. The files
// listed under "later" (the first table's music) are fetched in the background once the game
// has drawn its first frame.
//
// The save: /save is kept in IndexedDB. Every write of the game tells the page, which copies
// the folder over (one copy at a time, and once more when writes came during it);
// tripeaks.saved() resolves when everything written so far is stored.
(function () {
  var tp = (window.tripeaks = window.tripeaks || {});
  tp.ready = false;
  tp.fetched = []; // data files fetched on first use, in that order
  tp.savePending = false;

  function fail(what, err) {
    tp.error = what + ': ' + err;
    console.error('tripeaks: ' + tp.error);
    if (tp.onError) tp.onError(tp.error);
  }

  function urlOf(path) {
    return 'data/' + path.split('/').map(encodeURIComponent).join('/');
  }

  // A synchronous read: the game's loaders read files in the middle of a frame.
  function fetchNow(path) {
    var xhr = new XMLHttpRequest();
    xhr.open('GET', urlOf(path), false);
    xhr.overrideMimeType('text/plain; charset=x-user-defined');
    xhr.send(null);
    if (xhr.status !== 200 && xhr.status !== 0) throw new FS.ErrnoError(29 /* EIO */);
    var text = xhr.responseText;
    var bytes = new Uint8Array(text.length);
    for (var i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i) & 0xff;
    return bytes;
  }

  var nodes = {}; // placeholder nodes by path, until their file arrives

  // The "later" files, one after another in the background; a file the game reads first is
  // fetched then (synchronously) and skipped here.
  function fetchLater(paths) {
    var path = paths.shift();
    if (!path) return;
    var node = nodes[path];
    if (!node || node.contents !== null) return fetchLater(paths);
    fetch(urlOf(path))
      .then(function (r) {
        if (!r.ok) throw new Error(path + ': ' + r.status);
        return r.arrayBuffer();
      })
      .then(function (buffer) {
        if (node.contents === null) {
          node.contents = new Uint8Array(buffer);
          node.usedBytes = buffer.byteLength;
        }
        fetchLater(paths);
      })
      .catch(function (err) {
        console.warn('tripeaks: fetching ' + path + ' ahead of use: ' + err + ' (it comes when the game reads it)');
        fetchLater(paths);
      });
  }

  var lazyOps = null;
  function lazyStreamOps(base) {
    if (lazyOps) return lazyOps;
    function load(node) {
      if (node.contents !== null || !node.tripeaksPath) return;
      var bytes = fetchNow(node.tripeaksPath);
      node.contents = bytes;
      node.usedBytes = bytes.length;
      tp.fetched.push(node.tripeaksPath);
    }
    lazyOps = Object.assign({}, base, {
      read: function (stream) {
        load(stream.node);
        return base.read.apply(this, arguments);
      },
      mmap: function (stream) {
        load(stream.node);
        return base.mmap.apply(this, arguments);
      },
    });
    return lazyOps;
  }

  function splitPath(path) {
    var slash = path.lastIndexOf('/');
    return { dir: '/data' + (slash >= 0 ? '/' + path.slice(0, slash) : ''), name: path.slice(slash + 1) };
  }

  function layOutData(index, pack) {
    FS.mkdirTree('/data');
    var first = {};
    var at = 0;
    index.first.forEach(function (path) {
      var size = index.files[path];
      var p = splitPath(path);
      FS.mkdirTree(p.dir);
      FS.writeFile(p.dir + '/' + p.name, new Uint8Array(pack, at, size));
      at += size;
      first[path] = true;
    });
    Object.keys(index.files).forEach(function (path) {
      if (first[path]) return;
      var p = splitPath(path);
      FS.mkdirTree(p.dir);
      var node = FS.createFile(p.dir, p.name, {}, true, false);
      node.contents = null;
      node.usedBytes = index.files[path];
      node.tripeaksPath = path;
      nodes[path] = node;
      node.stream_ops = lazyStreamOps(node.stream_ops);
    });
  }

  function loadData() {
    return fetch('data/index.json')
      .then(function (r) {
        if (!r.ok) throw new Error('data/index.json: ' + r.status);
        return r.json();
      })
      .then(function (index) {
        return fetch('data/first.pack')
          .then(function (r) {
            if (!r.ok) throw new Error('data/first.pack: ' + r.status);
            return r.arrayBuffer();
          })
          .then(function (pack) {
            layOutData(index, pack);
            later = index.later || [];
          });
      });
  }

  var later = [];

  var saving = false;
  var again = false;
  var waiting = [];
  Module.tripeaksSaveChanged = function () {
    tp.savePending = true;
    if (saving) {
      again = true;
      return;
    }
    saving = true;
    FS.syncfs(false, function done(err) {
      if (err) fail('saving the progress', err);
      if (again) {
        again = false;
        FS.syncfs(false, done);
        return;
      }
      saving = false;
      tp.savePending = false;
      waiting.splice(0).forEach(function (f) {
        f();
      });
    });
  };
  tp.saved = function () {
    return new Promise(function (resolve) {
      if (tp.savePending) waiting.push(resolve);
      else resolve();
    });
  };
  // A tab being closed or hidden: one more copy, for anything a failed copy left behind.
  window.addEventListener('pagehide', function () {
    if (tp.ready) Module.tripeaksSaveChanged();
  });

  tp.drive = function (line) {
    if (!tp.ready) throw new Error('tripeaks: the game has not started (wait for tripeaks.ready)');
    return Module.ccall('tp_web_drive', 'string', ['string'], [String(line)]);
  };
  // The last few hundred frames' costs in milliseconds (logic and drawing, not the wait for the
  // next animation frame).
  tp.frameTimes = [];
  Module.tripeaksFrameTime = function (seconds) {
    tp.frameTimes.push(seconds * 1000);
    if (tp.frameTimes.length > 600) tp.frameTimes.splice(0, tp.frameTimes.length - 300);
  };
  Module.tripeaksStarted = function () {
    tp.ready = true;
    tp.firstFrameMs = performance.now();
    fetchLater(later.slice());
    if (tp.onReady) tp.onReady();
  };

  Module.preRun = [].concat(Module.preRun || []);
  Module.preRun.push(function () {
    FS.mkdir('/save');
    FS.mount(IDBFS, {}, '/save');
    addRunDependency('tripeaks-save');
    FS.syncfs(true, function (err) {
      // No storage (a private window that refuses it): the game plays on, unsaved.
      if (err) fail('reading the saved progress', err);
      removeRunDependency('tripeaks-save');
    });
    addRunDependency('tripeaks-data');
    loadData().then(
      function () {
        removeRunDependency('tripeaks-data');
      },
      function (err) {
        fail('loading the game', err);
      }
    );
  });
})();
