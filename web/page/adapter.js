// --- the page's settings -------------------------------------------------------
// The adapter links of a graphics program mark the one this page runs with
// (its name in any case, as the program takes it). "Neu starten" starts the
// page again with its settings; after a setting the program refused it goes
// to the page without settings.
function markAdapter() {
  const current = (params.get('adapter') || 'vga').toLowerCase();
  for (const link of document.querySelectorAll('nav.adapter a')) {
    const adapter = new URLSearchParams(link.getAttribute('href').replace(/^[^?]*/, '')).get('adapter');
    if (adapter === current) link.setAttribute('aria-current', 'page');
    else link.removeAttribute('aria-current');
  }
}

function setRestart(settingsRefused) {
  restartLink.setAttribute('href', PROGRAM + '.html' + (settingsRefused ? '' : window.location.search));
}

setRestart(false);
