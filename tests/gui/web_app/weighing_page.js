// Opens "Weigh a group…" from the weights screen and pastes `list` into it.
async function pasteIntoTheWeighing(list) {
  await until(() => document.querySelector('#view > *'), 'the first screen');
  buttonNamed(document.querySelector('nav.sidebar'), 'Weights').click();
  buttonNamed(await until(() => document.querySelector('#view .toolbar .actions'), 'the weights'),
    'Weigh a group…').click();
  const dialog = await until(openDialog, 'the weighing');
  type(byLabel(dialog, 'The scale\'s list'), list);
  const summary = text(await until(() => dialog.querySelector('.weigh-summary'), 'the preview'));
  return { dialog, summary };
}

async function recordThePastedWeights(list) {
  const { dialog, summary } = await pasteIntoTheWeighing(list);
  const shown = dialog.querySelectorAll('.weigh-lines tbody tr').length;
  buttonNamed(dialog, 'Record weights').click();
  await until(() => !dialog.isConnected || text(dialog.querySelector('.form-errors')), 'the weighing saved');
  if (dialog.isConnected) return 'refused: ' + text(dialog.querySelector('.form-errors'));
  await window.kvFlushNow();
  return { summary, shown };
}

async function undoTheWeighing() {
  const offered = !!buttonNamed(document.getElementById('toast'), 'Undo');
  document.getElementById('global-search').focus();
  const inField = window.kvUndo();
  document.getElementById('global-search').blur();
  const outside = window.kvUndo();
  await until(() => text(document.querySelector('#view')).includes('No weights yet'), 'the weights gone');
  await window.kvFlushNow();
  return { offered, inField, outside, again: window.kvUndo() };
}

async function readThePastedProblems(list) {
  const { dialog, summary } = await pasteIntoTheWeighing(list);
  const problems = [...dialog.querySelectorAll('.weigh-problem-lines tbody tr')]
    .map((tr) => [...tr.cells].map(text).join(' | '));
  return { summary, problems, open: dialog.isConnected };
}

async function addAnUnknownTagAndATwiceWeighedLamb() {
  const weighing = openDialog();
  buttonNamed(weighing, 'Add the 1 tag not found as new animals…').click();
  const several = await until(() => [...document.querySelectorAll('dialog[open]')].find((d) => d !== weighing),
                              'the form for new animals');
  const tags = byLabel(several, 'Tags').value;
  choose(byLabel(several, 'Species'), 'Sheep');
  buttonNamed(several, 'Add them').click();
  await until(() => !several.isConnected || text(several.querySelector('.form-errors')), 'the lamb added');
  if (several.isConnected) return 'refused: ' + text(several.querySelector('.form-errors'));
  return { tags, summary: text(weighing.querySelector('.weigh-summary')) };
}

async function recordAnUnlikelyWeightAsItIs(list) {
  const { dialog } = await pasteIntoTheWeighing(list);
  const question = text(dialog.querySelector('.weigh-questions li'));
  const refusal = text(dialog.querySelector('.weigh-problem-lines tbody td:nth-child(3)'));
  buttonNamed(dialog, 'Record weights').click();
  const first = await until(() => text(dialog.querySelector('.form-errors')), 'the question');
  byLabel(dialog, 'Record these weights as they are').click();
  buttonNamed(dialog, 'Record weights').click();
  await until(() => !dialog.isConnected, 'the weighing saved');
  await window.kvFlushNow();
  return { question, refusal, first };
}

async function pickTheStickReadersLambs() {
  await registerReady();
  buttonNamed(document.querySelector('#view .toolbar'), 'Select by tags…').click();
  const dialog = await until(openDialog, 'the list');
  type(byLabel(dialog, 'Tags read'), 'EID,Date,Time\n826012345600007,04/01/2027,10:21\n' +
       '826012345699999,04/01/2027,10:22\n826 012345600250,04/01/2027,10:23\n');
  buttonNamed(dialog, 'Select them').click();
  await until(() => !dialog.isConnected, 'the selection');
  return { button: text(document.querySelector('#view .toolbar .actions button:nth-child(2)')),
           told: text(document.querySelector('#toast span')) };
}
