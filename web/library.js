// The imports of the web host (platform/hosts/web.cpp): each hands its call to
// the page (web/page/), which keeps the canvas, the keyboard, the speaker and
// the end state. Linked with --js-library.
mergeInto(LibraryManager.library, {
  mathdemo_present: function (rgba, width, height, textMode, cursorColumn, cursorRow, cursorVisible, cursorRgb) {
    Module.page.present(HEAPU8.subarray(rgba, rgba + width * height * 4), width, height, {
      textMode: textMode !== 0,
      column: cursorColumn,
      row: cursorRow,
      visible: cursorVisible !== 0,
      rgb: cursorRgb >>> 0,
    });
  },

  // Sleeps until the page has a key for the program.
  mathdemo_wait_for_key: function () {
    Asyncify.handleSleep(function (wakeUp) {
      Module.page.waitForKey(function () { wakeUp(0); });
    });
  },

  mathdemo_sound: function (hz) { Module.page.sound(hz); },
  mathdemo_bell: function () { Module.page.bell(); },

  mathdemo_output: function (bytes, length) {
    Module.page.output(UTF8ArrayToString(HEAPU8, bytes, length));
  },

  mathdemo_finish: function (exitCode, runtimeError, message) {
    Module.page.finish(exitCode, runtimeError !== 0, UTF8ToString(message));
  },

  // Copies the page setting `name` (from the page address) into `value`
  // when it fits in `size` bytes; gives the bytes it needs with its NUL, 0
  // when it is not set.
  mathdemo_setting: function (name, value, size) {
    var text = Module.page.setting(UTF8ToString(name));
    if (text === null || text === undefined) return 0;
    var needed = lengthBytesUTF8(text) + 1;
    if (needed <= size) stringToUTF8(text, value, size);
    return needed;
  },

  // A replay's mark: 0 none, 1 playing, 2 step by step.
  mathdemo_replay: function (mark) { Module.page.replay(mark); },

  mathdemo_now: function () { return performance.now(); },
});
