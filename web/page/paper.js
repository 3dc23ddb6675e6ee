// --- the paper's choices and keys -------------------------------------------
// Beside the buttons of saving.js: "Arbeitsblatt" puts the program's title and
// a line for name, class and date above the picture, "Nur Schwarz" prints in
// black ink only. Both go into every PDF and print of the page (saving.js asks
// paperChoice()) and are remembered for the next visit. Ctrl+S saves the
// picture and Ctrl+P prints, through the page's own buttons, wherever the
// keyboard is: the browser's own dialogs for these keys would save the page or
// print all of it, and no program reads them.
const PAPER_STORE = 'mathdemos-paper';

function rememberedPaper() {
  try {
    return JSON.parse(window.localStorage.getItem(PAPER_STORE)) || {};
  } catch (e) {
    return {};
  }
}

function rememberPaper(choice) {
  try {
    window.localStorage.setItem(PAPER_STORE, JSON.stringify(choice));
  } catch (e) {
    // a browser without storage forgets the choice; the page works on
  }
}

function paperCheckBox(id, label, checked) {
  const box = document.createElement('label');
  box.className = 'paper-choice';
  const input = document.createElement('input');
  input.type = 'checkbox';
  input.id = id;
  input.checked = checked;
  box.append(input, ' ' + label);
  return { box, input };
}

const storedPaper = rememberedPaper();
const handoutChoice =
  paperCheckBox('paper-handout', 'Arbeitsblatt (Titel, Name, Klasse, Datum)', storedPaper.handout === true);
const monoChoice = paperCheckBox('paper-mono', 'Nur Schwarz', storedPaper.mono === true);
const paperChoices = document.createElement('span');
paperChoices.id = 'paper-choices';
paperChoices.append(handoutChoice.box, monoChoice.box);
saveButtons.print.insertAdjacentElement('afterend', paperChoices);

function paperChoice() {
  return { handout: handoutChoice.input.checked, mono: monoChoice.input.checked };
}
for (const input of [handoutChoice.input, monoChoice.input]) {
  input.addEventListener('change', () => rememberPaper(paperChoice()));
}

// Before any other handler, the canvas's included, so that the program
// does not get the key and the browser does not open its dialog.
window.addEventListener('keydown', (event) => {
  if (!event.ctrlKey || event.altKey || event.shiftKey || event.metaKey) return;
  const key = event.key.toLowerCase();
  const button = key === 's' ? saveButtons.png : key === 'p' ? saveButtons.print : null;
  if (!button) return;
  event.preventDefault();
  event.stopPropagation();
  if (!button.disabled) button.click();
}, true);

