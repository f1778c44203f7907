// JavaScript the page's SDL needs from emscripten's library but does not ask for itself: the audio
// context resumed by the first tap, and calls through the function table from its audio callback.
mergeInto(LibraryManager.library, {
  emberloft_page_deps__deps: ["$autoResumeAudioContext", "$dynCall"],
  emberloft_page_deps: function () {}
});
