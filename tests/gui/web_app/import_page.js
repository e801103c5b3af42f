// Run after registerShown: the click opens the file chooser only while the call's gesture holds.
function pressImport() {
  buttonNamed(document.querySelector('#view'), 'Import…').click();
  return true;
}

async function readTheImportPreview() {
  const asked = text(await until(() => document.getElementById('import-apply'), 'the preview'));
  choose(document.querySelector('select[name="defaultOrigin"]'), 'Born here');
  const apply = await until(() => text(document.getElementById('import-apply')) !== asked &&
                                  document.getElementById('import-apply'), 'the farmer\'s answer');
  return { asked, button: text(apply), problems: text(document.querySelector('.import-problems')) };
}

async function importThePreview() {
  document.getElementById('import-apply').click();
  await until(() => document.getElementById('import-undo'), 'the summary');
  await window.kvFlushNow();
  return text(document.querySelector('.import-summary'));
}

async function undoTheImport() {
  document.getElementById('import-undo').click();
  await until(() => !document.getElementById('import-undo'), 'the undo');
  await window.kvFlushNow();
  return text(document.querySelector('.import-summary'));
}

async function readWorkbooksAndAMedicineBook() {
  await registerReady();
  const XLSX = await import('./vendor/sheetjs/xlsx.mjs');
  const seen = {};
  for (const kind of ['xlsx', 'ods']) {
    const book = XLSX.utils.book_new();
    const sheet = XLSX.utils.aoa_to_sheet([['Ear tag', 'DOB'], ['uk123450600001', 43538]]);
    XLSX.utils.book_append_sheet(book, sheet, 'Herd');
    const bytes = new Uint8Array(XLSX.write(book, { type: 'array', bookType: kind }));
    await window.__kvApp.importSpreadsheet(bytes, `herd.${kind}`);
    await until(() => document.getElementById('import-apply'), 'the preview');
    choose(document.querySelector('select[name="defaultOrigin"]'), 'Born here');
    seen[kind] = text(await until(() => document.querySelector('.import-ready tbody'), 'the rows to import'));
  }
  const book = 'Date,Tag,Medicine,Withdrawal\n01/03/2024,UK123450200004,Zolvix,14\n';
  await window.__kvApp.importSpreadsheet(new TextEncoder().encode(book), 'medicine book.csv');
  const apply = await until(() => document.getElementById('import-apply'), 'the medicine book');
  seen.book = `${text(apply)}: ${text(document.querySelector('.import-ready tbody'))}`;
  return seen;
}
