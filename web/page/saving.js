// --- saving and printing the screen ---------------------------------------------
// "Bild speichern" saves the screen as PROGRAM-DATE-TIME.png as it is shown
// (a text screen at 4:3, sharp-scaled as the view shows it), "Als PDF
// speichern" as a vector PDF in the print palette (mathdemo_export), which
// downloads rather than opening in a tab, and "Drucken" prints it: the print
// stylesheet shows only #print-sheet, filled with the screen as SVG in the
// print palette (also when printing from the browser's menu); paper.js adds
// the choices of black ink only and a worksheet's header, and Ctrl+S and
// Ctrl+P. The buttons work from the first frame on; after the end they keep
// the last screen.
const saveButtons = {
  png: document.getElementById('save-png'),
  pdf: document.getElementById('save-pdf'),
  print: document.getElementById('print'),
};
const printSheet = document.getElementById('print-sheet');

// PROGRAM-YYYYMMDD-HHMMSS.EXT, in local time, as the window host names its files.
function saveName(extension) {
  const now = new Date();
  const two = (n) => String(n).padStart(2, '0');
  return PROGRAM + '-' + now.getFullYear() + two(now.getMonth() + 1) + two(now.getDate()) + '-' +
    two(now.getHours()) + two(now.getMinutes()) + two(now.getSeconds()) + '.' + extension;
}

function download(blob, name) {
  const link = document.createElement('a');
  link.href = URL.createObjectURL(blob);
  link.download = name;
  document.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 60000);
}

// The screen shown (or the last one, after the end) as a vector picture; null before there is one.
// The paper's choices, black ink only and a worksheet's header, are paper.js's.
function exportScreen(format, palette) {
  if (state.frames === 0) return null;
  const paper = paperChoice();
  const ink = paper.mono && palette === CONTRACT.palette.print ? CONTRACT.palette.mono : palette;
  const layout = paper.handout ? CONTRACT.layout.worksheet : CONTRACT.layout.picture;
  const length = withCString(PROGRAM, (name) => Module._mathdemo_export(format, ink, layout, name));
  if (length <= 0) return null;
  const at = Module._mathdemo_export_data();
  return Module.HEAPU8.slice(at, at + length);
}

// The canvas as shown: a text screen (its rows of cells) at 4:3, other modes at their own size.
function shownPicture() {
  const t = CONTRACT.text;
  if (canvas.width !== t.columns * t.cellWidth || canvas.height !== t.rows * t.cellHeight) return canvas;
  const shown = document.createElement('canvas');
  shown.width = canvas.width;
  shown.height = canvas.width * 3 / 4;
  drawScaled(canvas, shown.getContext('2d'), shown.width, shown.height);
  return shown;
}

function fillPrintSheet() {
  const svg = exportScreen(CONTRACT.exportFormat.svg, CONTRACT.palette.print);
  if (svg) printSheet.innerHTML = new TextDecoder().decode(svg).replace(/^<\?xml[^>]*>\s*/, '');
  else printSheet.textContent = 'Das Programm hat noch kein Bild gezeigt.';
}

// After a button the keyboard goes back to the program.
function backToProgram() {
  if (state.phase === 'running') canvas.focus();
}

function setupSaveButtons() {
  // Pressing one leaves the keyboard with the canvas, so that the hint
  // beside the buttons stays and they do not move under the pointer.
  for (const button of Object.values(saveButtons)) keepFocus(button);
  saveButtons.png.addEventListener('click', () => {
    shownPicture().toBlob((blob) => { if (blob) download(blob, saveName('png')); }, 'image/png');
    backToProgram();
  });
  saveButtons.pdf.addEventListener('click', () => {
    const pdf = exportScreen(CONTRACT.exportFormat.pdf, CONTRACT.palette.print);
    // A file to keep, not a document to show: Firefox would open application/pdf in a tab of its own.
    if (pdf) download(new Blob([pdf], { type: 'application/octet-stream' }), saveName('pdf'));
    backToProgram();
  });
  saveButtons.print.addEventListener('click', () => {
    fillPrintSheet();
    window.print();
    backToProgram();
  });
  window.addEventListener('beforeprint', fillPrintSheet);
}

setupSaveButtons();
document.addEventListener('mathdemo:firstframe', () => {
  for (const button of Object.values(saveButtons)) button.disabled = false;
});
