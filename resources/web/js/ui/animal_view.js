// One animal's card: its identity and details, family, photos, withdrawal and every record.
import { h, select } from './dom.js';
import { formatDate, ageText } from '../rules/dates.js';
import { milkIsSold } from '../rules/milk_sold.js';
import { isNeverForFood, neverForFoodWords } from '../rules/food_chain.js';
import { meatClearWords, milkClearWords, statusMilkClear, treatmentClearWords } from '../rules/withdrawal_words.js';
import { animalLabel } from '../rules/tags.js';
import { batchLabel } from '../rules/batches.js';
import { ADDED_RECORD_TYPES, RECORD_LABELS, recordSummary, recordType } from '../rules/records.js';
import { awaitsRelease } from '../rules/milk_release.js';
import { openMilkReleaseForm } from './milk_release_form.js';
import { forPrint, placeText, recordNames, registerColumns } from '../core/lists.js';
import { askDialog } from './dialog.js';
import { definitionList, escapeHtml, printPhotos } from '../core/print_html.js';
import { openAnimalForm } from './animal_form.js';
import { openRecordForm } from './record_form.js';
import { statusBadges } from './register_view.js';
import { pickFiles, preparePhotos, photoSrc, showPhoto } from './photos.js';
import { storePhotos } from '../core/photo_files.js';
import { weightSection, weightSectionHtml } from './weights_view.js';
import { birthHistorySection, birthHistoryHtml, birthNote } from './birth_history.js';
import { STATUS_LABELS } from '../rules/life.js';
import { recordsOutsideLife } from '../rules/life_dates.js';

function animalLink(app, id, text) {
  const a = app.farm.animal(id);
  if (!a) return text || '';
  return h('button.link', { type: 'button', onclick: () => app.show('animal', { animalId: id }) }, animalLabel(a));
}

export function photoStrip(app, owner, { editable = true } = {}) {
  const farm = app.farm;
  const photos = (owner.photoIds || []).map((id) => farm.photosById.get(id)).filter(Boolean);
  if (!photos.length) return null;
  return h('ul.photos', photos.map((p) => h('li',
    h('button.thumb', { type: 'button', onclick: () => showPhoto(p), 'aria-label': `Show photo ${p.name || ''}` },
      h('img', { src: photoSrc(p), alt: p.name || 'Photo', loading: 'lazy', width: 120, height: 90 })),
    editable ? h('button.link.remove', { type: 'button', onclick: () => {
      if (window.confirm('Remove this photo?')) app.tellRefusal(farm.removePhoto(p.id, owner));
    } }, 'Remove') : null)));
}

export async function addPhotosTo(app, owner) {
  const files = await pickFiles();
  if (!files.length) return;
  app.notify('Preparing photos…');
  const { photos: prepared, failed } = await preparePhotos(files);
  const { photos, failed: unsaved } = await storePhotos(app.bridge, prepared);
  const added = app.farm.addPhotos(photos, owner);
  if (!added.ok) {
    app.notify(`The photos were not added: ${added.errors.join(' ')}`, { error: true });
    return;
  }
  app.notify(`${photos.length} photo${photos.length === 1 ? '' : 's'} added.` +
    (failed.length ? ` Not images: ${failed.join(', ')}.` : '') +
    unsaved.map((u) => ` ${u.name} was not saved: ${u.error}`).join(''), { error: unsaved.length > 0 });
}

const isTreatment = (r) => r.type === 'treatment' || r.type === 'vaccination';

function sexText(a) {
  return { female: 'Female', male: a.castrated ? 'Male, castrated' : 'Male' }[a.sex] || 'Not known';
}

function originText(a) {
  if (a.origin !== 'bought') return 'Born here';
  return `Bought in${a.originDate ? ' ' + formatDate(a.originDate) : ''}${a.originFrom ? ' from ' + a.originFrom : ''}`;
}

function statusText(a, farm) {
  if (a.status === 'active' && a.batchId) {
    return `Weaned into the batch ${batchLabel(farm.batch(a.batchId) || {})} on ${formatDate(a.batchedOn)}`;
  }
  if (a.status === 'active') return 'Active';
  const on = a.statusDate ? ' on ' + formatDate(a.statusDate) : '';
  return `${STATUS_LABELS[a.status] || a.status}${on}${a.statusReason ? ' — ' + a.statusReason : ''}`;
}

// The card's facts, those with a value.
function detailPairs(app, a) {
  const farm = app.farm;
  return [
    ['Official tag', a.officialTag], ['Management tag', a.managementTag], ['Electronic tag', a.electronicTag],
    ['Species', a.species], ['Breed', a.breed], ['Sex', sexText(a)],
    ['Born', a.birthDate ? `${formatDate(a.birthDate)} (${ageText(a.birthDate, farm.today)})` : ''],
    ['Birth', birthNote(app, a)],
    ['Origin', originText(a)],
    ['Group', farm.groupName(a.groupId)],
    ['Location', placeText(farm, a)],
    ['Status', statusText(a, farm)],
  ].filter(([, v]) => v);
}

function buildToolbar(app, a, addRecord) {
  return h('div.toolbar',
    h('button.link', { type: 'button', onclick: () => app.show('register') }, '← Register'),
    h('h1', animalLabel(a), ' ', statusBadges(app.farm, a)),
    h('div.actions',
      addRecord,
      h('button', { type: 'button', onclick: () => addPhotosTo(app, a) }, 'Add photos…'),
      h('button', { type: 'button', onclick: () => openAnimalForm(app, a) }, 'Edit…'),
      a.enteredInError ? null
        : h('button', { type: 'button', onclick: () => markInError(app, a) }, 'Entered in error…'),
      h('button', { type: 'button', onclick: () => app.printPage() }, 'Print card')));
}

// Records that do not fit the animal's life (made on another computer, or before dates were
// checked): shown, each with why, for the farmer to correct or mark entered in error.
function lifeConflicts(app, a) {
  const conflicts = recordsOutsideLife(a, app.farm.recordsByAnimal.get(a.id) || []);
  if (!conflicts.length) return null;
  return h('div.notice.warn.life-conflicts', { role: 'note' },
    h('p', `${conflicts.length === 1 ? 'A record does' : `${conflicts.length} records do`} not fit this ` +
      'animal\'s dates: correct the record or the animal\'s dates, or mark the record entered in error.'),
    h('ul', conflicts.map((c) => h('li', `${RECORD_LABELS[c.record.type] || c.record.type}: ${c.problem}`))));
}

function buildNotices(app, a, w) {
  const cause = (c) => (c || {}).medicine || '';
  return [
    lifeConflicts(app, a),
    a.enteredInError ? h('div.notice.warn', { role: 'note' },
      'Entered in error: this animal is left out of every list and count. ',
      h('button', { type: 'button', onclick: () => putBack(app, a) }, 'Put back on the register')) : null,
    isNeverForFood(a) ? h('div.notice.never-for-food', { role: 'note' }, `${neverForFoodWords(a)}. ` +
      'Its meat is never clear; it is left out of the withdrawal counts.') : null,
    w ? h('div.notice.warn', { role: 'note' }, 'In withdrawal: ', [
      w.meatClear ? `${meatClearWords(w.meatClear, formatDate)} (${cause(w.meatCause)})` : '',
      w.inMilk ? `${milkClearWords(statusMilkClear(w, app.farm.milkingMinutes().length), formatDate)} ` +
        `(${cause(w.milkCause)})` : '',
    ].filter(Boolean).join('; ')) : null,
  ];
}

// The young fostered onto this dam, from the litters of the births they were born at.
function fosteredOnto(farm, damId) {
  return farm.doc.records.filter((r) => r.type === 'birth' && !r.deleted && Array.isArray(r.litter))
    .flatMap((r) => r.litter.filter((y) => y.fosterDamId === damId && y.animalId).map((y) => y.animalId));
}

function buildFamily(app, a, children) {
  const fostered = fosteredOnto(app.farm, a.id);
  const links = (ids) => ids.map((id, i) => [i ? ', ' : '', animalLink(app, id)]);
  return h('dl.facts',
    h('dt', 'Dam'), h('dd', a.damId ? animalLink(app, a.damId) : (a.damText || '—')),
    h('dt', 'Sire'), h('dd', a.sireId ? animalLink(app, a.sireId) : (a.sireText || '—')),
    h('dt', 'Offspring'),
    h('dd', children.length ? links(children.map((c) => c.id)) : '—'),
    fostered.length ? [h('dt', 'Fostered on'), h('dd', links(fostered))] : null);
}

async function confirmRecordInError(app, r) {
  const sure = await askDialog({
    title: `Mark this ${RECORD_LABELS[r.type].toLowerCase()} record of ${formatDate(r.date)} as entered in error?`,
    message: h('p', 'It leaves the lists and stops counting (a sale or death no longer takes the animal off the ' +
      'register); it stays in the data and the back-ups, marked.'),
    safeLabel: 'Keep the record', goLabel: 'Mark it entered in error',
  });
  if (sure) app.tellRefusal(app.farm.deleteRecord(r.id));
}

function milkShown(farm, r) {
  const a = farm.animal(r.animalId);
  return { milk: !a || milkIsSold(farm.doc.settings, a.species), release: r.notForMilk ? farm.milkReleaseOf(r) : null };
}

// Milk held by a medicine not for milk waits for the vet where the farm sells this animal's milk.
function waitsForTheVet(farm, r) {
  const a = farm.animal(r.animalId);
  return isTreatment(r) && awaitsRelease(r) && !!a && a.sex !== 'male' && milkShown(farm, r).milk;
}

function buildRecordRow(app, r) {
  const young = r.type === 'birth' && r.offspringIds && r.offspringIds.length
    ? h('div', 'Young: ', r.offspringIds.map((id, i) => [i ? ', ' : '', animalLink(app, id)])) : null;
  const clear = isTreatment(r) ? h('div.muted', treatmentClearWords(r, formatDate, milkShown(app.farm, r))) : null;
  // A fact made from its treatment is never edited: a new direction is recorded instead.
  const editable = !(recordType(r.type) || {}).fromTreatment;
  return h('tr',
    h('td', formatDate(r.date)),
    h('td', RECORD_LABELS[r.type] || r.type),
    h('td', recordSummary(r, recordNames(app.farm, r)), young, clear, photoStrip(app, r)),
    h('td.row-actions',
      editable ? h('button.link', { type: 'button', onclick: () => openRecordForm(app, { record: r }) }, 'Edit') : null,
      waitsForTheVet(app.farm, r) ? h('button.link', { type: 'button', onclick: () => openMilkReleaseForm(app, r) },
        'Milk clear…') : null,
      h('button.link', { type: 'button', onclick: () => addPhotosTo(app, r) }, 'Photo'),
      h('button.link.danger', { type: 'button', onclick: () => confirmRecordInError(app, r) }, 'Entered in error')));
}

function buildRecordsTable(app, records) {
  if (!records.length) return h('p.muted', 'No records yet.');
  return h('table.records',
    h('thead', h('tr', h('th', 'Date'), h('th', 'Record'), h('th', 'Details'),
      h('th', h('span.visually-hidden', 'Actions')))),
    h('tbody', records.map((r) => buildRecordRow(app, r))));
}

function buildAddRecord() {
  return select([['', 'Add a record…'], ...ADDED_RECORD_TYPES.map((t) => [t.type, t.label])], '',
    { 'aria-label': 'Add a record' });
}

function bindAddRecord(app, addRecord, a) {
  addRecord.addEventListener('change', () => {
    const type = addRecord.value;
    addRecord.value = '';
    if (type) openRecordForm(app, { type, animalIds: [a.id] });
  });
}

function printedRecords(farm, records) {
  const text = (r) => escapeHtml(recordSummary(r, recordNames(farm, r)));
  const given = (r) => (isTreatment(r) ? `<br><small>Batch ${escapeHtml(r.batch || '—')} · given by ` +
    `${escapeHtml(r.givenBy || '—')} · ${escapeHtml(treatmentClearWords(r, formatDate, milkShown(farm, r)))}` +
    '</small>' : '');
  return records.map((r) => `<tr><td class="nw">${escapeHtml(formatDate(r.date))}</td>` +
    `<td>${escapeHtml(RECORD_LABELS[r.type] || r.type)}</td><td>${text(r)}${given(r)}</td></tr>`).join('\n');
}

// Photos kept inline (a document not yet brought forward) are drawn only when their data is
// base64; photos kept as files are drawn through the app's own route.
function printedPhotos(farm, a) {
  const shown = (a.photoIds || []).map((id) => farm.photosById.get(id)).filter(Boolean);
  return printPhotos(shown.filter((p) => typeof p.jpeg === 'string').map((p) => p.thumb || p.jpeg)) +
    shown.filter((p) => typeof p.jpeg !== 'string')
      .map((p) => `<img src="${escapeHtml(photoSrc(p))}" alt="">`).join('');
}

function printCard(app, a, records, children) {
  const farm = app.farm;
  const cardPairs = forPrint(registerColumns(farm)).map((c) => [c.title, c.value(a)]);
  const photos = printedPhotos(farm, a);
  const offspring = children.length ? children.map(animalLabel).join(', ') : '';
  const body = definitionList([...cardPairs, ['Offspring', offspring]]) +
    (photos ? `<div class="photos">${photos}</div>` : '') + weightSectionHtml(app, a) + birthHistoryHtml(app, a) +
    '<h2>Records</h2><table><thead><tr><th>Date</th><th>Record</th><th>Details</th></tr></thead>' +
    `<tbody>${printedRecords(farm, records)}</tbody></table>`;
  return app.printHtml(`Animal record: ${animalLabel(a)}`, body);
}

export function animalView(app, el, { animalId }) {
  const farm = app.farm;
  const a = farm.animal(animalId);
  if (!a) {
    el.append(h('p', 'That animal is not in the register.'));
    return {};
  }
  const records = farm.recordsOf(a.id);
  const children = farm.children(a.id);
  const addRecord = buildAddRecord();
  bindAddRecord(app, addRecord, a);
  el.append(
    buildToolbar(app, a, addRecord),
    h('div.card-page',
      buildNotices(app, a, farm.withdrawalOf(a.id)),
      h('section.details',
        h('dl.facts', detailPairs(app, a).map(([k, v]) => [h('dt', k), h('dd', v)])),
        buildFamily(app, a, children)),
      a.notes ? h('p.notes', a.notes) : null,
      photoStrip(app, a),
      weightSection(app, a),
      birthHistorySection(app, a),
      h('h2', `Records (${records.length})`),
      buildRecordsTable(app, records)));
  return { printDocument: () => printCard(app, a, records, children) };
}

async function markInError(app, a) {
  const sure = await askDialog({
    title: `Mark ${animalLabel(a)} as entered in error?`,
    message: h('p', 'For an animal added by mistake: it leaves every list and count, stays in the data, and can be ' +
      'put back from the register\'s "Entered in error" list.'),
    safeLabel: 'Keep it on the register', goLabel: 'Mark it entered in error',
  });
  if (sure) app.tellRefusal(app.farm.markEnteredInError(a.id, true));
}

function putBack(app, a) {
  app.tellRefusal(app.farm.markEnteredInError(a.id, false));
}
