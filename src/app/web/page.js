// Runs before the program in the page (and in its worker threads, where it does nothing).
// The player's data folder lives in the browser's persistent storage (IndexedDB): read in before
// main() starts, and written back after every file the game finishes writing, renames or deletes.
if (typeof ENVIRONMENT_IS_PTHREAD === 'undefined' || !ENVIRONMENT_IS_PTHREAD) {
  // main() hands its frames over to the browser's frame loop (WebPage.cpp): every later call into
  // the program runs below them.
  Module.postRun = Module.postRun || [];
  Module.postRun.push(function () {
    if (Module.quillmereStackFloor)
      stackRestore(Module.quillmereStackFloor);
  });

  // Browsers start a page's audio context suspended and let it run only from inside a player's
  // gesture. SDL opens its context at start-up; each gesture until it runs resumes it (a
  // touchstart alone does not count as one on phones: the end of the touch does). The music's
  // package is fetched then too: nothing could play it before, and the start did not wait for it.
  var musicAsked = false;
  function resumeAudio() {
    if (!musicAsked) {
      musicAsked = true;
      var script = document.createElement('script');
      script.src = 'quillmere-music.js';
      document.body.appendChild(script);
    }
    var context = Module.SDL2 && Module.SDL2.audioContext;
    if (!context || context.state === 'running') {
      if (context)
        gestures.forEach(function (name) { document.removeEventListener(name, resumeAudio, true); });
      return;
    }
    context.resume();
  }
  var gestures = ['pointerup', 'touchend', 'mousedown', 'keydown', 'click'];
  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    gestures.forEach(function (name) { document.addEventListener(name, resumeAudio, true); });
  });
  // The state the browser test waits for: 'running' once the page's sound plays.
  Module.audioState = function () {
    var context = Module.SDL2 && Module.SDL2.audioContext;
    return context ? context.state : 'none';
  };

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    // ICU reads its break rules from the package file the page carries.
    ENV.ICU_DATA = '/icu';

    var folder = '/home/web_user/.local/share';
    FS.mkdirTree(folder);
    FS.mount(IDBFS, {}, folder);

    // A sync reads every file of the folder; one that a writer replaces meanwhile fails it, and
    // it is tried again.
    var timer = null;
    var syncing = false;
    var again = false;
    var failures = 0;
    function persist() {
      if (timer === null)
        timer = setTimeout(sync, 20);
    }
    function sync() {
      timer = null;
      if (syncing) {
        again = true;
        return;
      }
      syncing = true;
      FS.syncfs(false, function (error) {
        syncing = false;
        failures = error ? failures + 1 : 0;
        if (error && failures === 3)
          console.error('quillmere: the data folder could not be stored: ' + error);
        else if (error && failures < 3)
          again = true;
        if (!error && Module.onStored)
          Module.onStored();
        if (again) {
          again = false;
          persist();
        }
      });
    }
    function inFolder(path) {
      return typeof path === 'string' && path.indexOf(folder + '/') === 0;
    }
    var rename = FS.rename;
    FS.rename = function (from, to) {
      rename.apply(FS, arguments);
      if (inFolder(to))
        persist();
    };
    var unlink = FS.unlink;
    FS.unlink = function (path) {
      unlink.apply(FS, arguments);
      if (inFolder(path))
        persist();
    };
    var close = FS.close;
    FS.close = function (stream) {
      var written = stream && (stream.flags & 3) !== 0 && inFolder(stream.path);
      close.apply(FS, arguments);
      if (written)
        persist();
    };
    Module.persist = persist;

    addRunDependency('quillmere-data-folder');
    FS.syncfs(true, function (error) {
      if (error)
        console.error('quillmere: the data folder could not be read: ' + error);
      removeRunDependency('quillmere-data-folder');
    });
  });
}
