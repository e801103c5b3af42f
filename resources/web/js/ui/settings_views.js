// The farm's own lists (medicines, places, groups), its details, and back-ups.
import { sharingPanel } from './sharing_view.js';
import { h, field, headCell } from './dom.js';
import { openDialog } from './dialog.js';
import { routeSelect } from './route_select.js';
import { formatDate } from '../rules/dates.js';
import { isEnteredInError, isOnRegister } from '../rules/schema.js';
import { medicineColumns } from '../core/lists.js';
import { farmDetailsPanel } from './farm_settings.js';
import { labelSummary } from '../rules/withdrawal_periods.js';
import { speciesKey } from '../rules/id_deadlines.js';
import { MedicinePeriods } from './medicine_periods.js';
import { courseFields, dueSettingsPanel } from './due_settings.js';
import { milkingSettingsPanel } from './milking_settings.js';

function openMedicineForm(app, m = null) {
  const v = m || {};
  const name = h('input', { name: 'name', value: v.name || '', autofocus: true, required: true });
  const unit = h('input', { name: 'doseUnit', value: v.doseUnit || '', placeholder: 'ml' });
  const route = routeSelect(v.route || '');
  const notes = h('textarea', { name: 'notes', rows: 2 }, v.notes || '');
  const archived = h('input', { type: 'checkbox', checked: !!v.archived });
  const notForMilk = h('input', { type: 'checkbox', name: 'notForMilk', checked: !!v.notForMilk });
  const notForMilkField = h('div.field.check', h('label', notForMilk, ' Not for animals producing milk for people'));
  // The species the farm keeps come first: a new medicine's label starts with the first of them.
  const kept = app.farm.doc.settings.keptSpecies || [];
  const species = [...kept, ...app.farm.speciesList().filter((s) => !kept.includes(s))];
  const periods = new MedicinePeriods(m, species, notForMilk);
  const course = courseFields(v);
  openDialog({
    title: m ? `Edit ${m.name}` : 'Add a medicine',
    // Wide enough for the label's table: a species, three periods and dry-cow therapy's days.
    wide: true,
    body: [
      field('Name', name),
      periods.el,
      notForMilkField,
      h('div.row', field('Usual dose unit', unit), field('Usual route', route)),
      course.el,
      field('Notes', notes),
      m ? h('div.field.check', h('label', archived, ' No longer used (kept for the records that name it)')) : null,
      h('p.muted', 'The withdrawal for the animal\'s species is copied onto each treatment when it is recorded; ' +
        'changing it here does not change treatments already recorded.'),
    ],
    onSubmit: () => {
      const problems = [];
      const labelPeriods = periods.read(problems);
      const courseValues = course.read(problems);
      if (problems.length) return problems;
      const result = app.farm.saveListItem('medicines', {
        ...courseValues,
        id: m ? m.id : undefined, name: name.value, periods: labelPeriods, notForMilk: notForMilk.checked,
        // The whole days of a medicine from before are replaced by its label's periods.
        meatDays: undefined, milkDays: undefined,
        doseUnit: unit.value.trim(), route: route.value.trim(), notes: notes.value.trim(), archived: archived.checked,
      }, 'm');
      return result.ok ? null : result.errors;
    },
  });
}

export function medicinesView(app, el) {
  const farm = app.farm;
  const meds = farm.doc.medicines.slice().sort((a, b) => (a.archived - b.archived) || a.name.localeCompare(b.name));
  const speciesNames = Object.fromEntries(farm.speciesList().map((s) => [speciesKey(s), s]));
  el.append(
    h('div.toolbar',
      h('h1', 'Medicines'),
      h('div.actions',
        h('button.primary', { type: 'button', onclick: () => openMedicineForm(app) }, 'Add a medicine…'),
        h('button', { type: 'button', onclick: () => app.exportList('medicines', meds) }, 'Export CSV'),
        h('button', { type: 'button', onclick: () => app.printPage() }, 'Print'))),
    meds.length ? h('table.plain',
      h('thead', h('tr', ['Medicine', 'Withdrawal', 'Dose unit', 'Route', 'Notes', '']
        .map((t) => headCell(t)))),
      h('tbody', meds.map((m) => h(`tr${m.archived ? '.departed' : ''}`,
        h('td', m.name, m.archived ? h('span.badge', 'not used') : null), h('td', labelSummary(m, speciesNames)),
        h('td', m.doseUnit || ''), h('td', m.route || ''), h('td', m.notes || ''),
        h('td', h('button.link', { type: 'button', onclick: () => openMedicineForm(app, m) }, 'Edit'))))))
      : h('p.empty', 'No medicines yet. Add the ones you use, with their withdrawal periods, so that treatments ' +
        'are quick to record.'));
  return {
    printDocument: () => app.printTable('Medicines', medicineColumns(), meds.filter((m) => !m.archived)),
  };
}

function openNameForm(app, listName, item, noun) {
  const name = h('input', { name: 'name', value: item ? item.name : '', autofocus: true });
  const notes = h('input', { name: 'notes', value: item ? item.notes || '' : '' });
  const archived = h('input', { type: 'checkbox', checked: !!(item && item.archived) });
  openDialog({
    title: item ? `Edit ${item.name}` : `Add a ${noun}`,
    body: [field('Name', name), field('Notes', notes),
      item ? h('div.field.check', h('label', archived, ' No longer used')) : null],
    onSubmit: () => {
      const fields = {
        id: item ? item.id : undefined, name: name.value, notes: notes.value.trim(), archived: archived.checked,
      };
      const result = app.farm.saveListItem(listName, fields, listName[0]);
      return result.ok ? null : result.errors;
    },
  });
}

export function placesView(app, el) {
  const farm = app.farm;
  const counts = (key) => {
    const m = new Map();
    for (const a of farm.doc.animals) if (isOnRegister(a) && a[key]) m.set(a[key], (m.get(a[key]) || 0) + 1);
    return m;
  };
  const section = (title, listName, noun, key, hint) => {
    const n = counts(key);
    const items = farm.doc[listName].slice().sort((a, b) => (a.archived - b.archived) || a.name.localeCompare(b.name));
    return h('section.panel',
      h('div.toolbar', h('h2', title), h('div.actions',
        h('button', { type: 'button', onclick: () => openNameForm(app, listName, null, noun) }, `Add a ${noun}…`))),
      items.length ? h('table.plain',
        h('thead', h('tr', h('th', 'Name'), h('th', 'Animals'), h('th', 'Notes'), headCell(''))),
        h('tbody', items.map((x) => h(`tr${x.archived ? '.departed' : ''}`,
          h('td', x.name), h('td', String(n.get(x.id) || 0)), h('td', x.notes || ''),
          h('td', h('button.link', { type: 'button', onclick: () => openNameForm(app, listName, x, noun) }, 'Edit'))))))
        : h('p.empty', hint));
  };
  el.append(
    h('div.toolbar', h('h1', 'Places and groups')),
    h('div.two-panels',
      section('Places', 'locations', 'place', 'locationId', 'Fields, sheds and pens: where the animals are.'),
      section('Groups', 'groups', 'group', 'groupId', 'Herds, flocks, mobs or batches that you manage together.')));
  return {};
}

export function farmView(app, el) {
  const farm = app.farm;
  const details = farmDetailsPanel(app);

  const last = farm.doc.settings.lastBackupAt;
  const exports = [['register', 'Herd register'], ['withdrawal', 'In withdrawal'], ['medicine-book', 'Medicine book'],
    ['records', 'All records'], ['medicines', 'Medicines'], ['due', 'What falls due'], ['weights', 'Weights and gains'],
    ['births', 'Births']];
  const dataPath = h('code', app.dataPath || '—');
  el.append(
    h('div.toolbar', h('h1', 'Farm and back-ups')),
    details,
    sharingPanel(app),
    h('section.panel',
      h('h2', 'Back-ups'),
      h('p', last ? `Last back-up made from this page: ${formatDate(last.slice(0, 10))}.`
        : 'No back-up has been made from this page yet.'),
      h('p.muted', 'A back-up is one file holding every animal, record and photo. Keep copies somewhere other than ' +
        'this computer, such as a USB stick.'),
      h('div.buttons',
        h('button.primary', { type: 'button', onclick: () => app.backup() }, 'Back up now…'),
        h('button', { type: 'button', onclick: () => app.chooseRestoreFile() }, 'Restore from a back-up…'))),
    dueSettingsPanel(app),
    milkingSettingsPanel(app),
    h('section.panel',
      h('h2', 'Export to a spreadsheet (CSV)'),
      h('div.buttons', exports.map(([key, label]) => h('button',
        { type: 'button', onclick: () => app.exportList(key) }, label)))),
    h('section.panel',
      h('h2', 'Where the data is kept'),
      h('p', dataPath),
      app.bridge.available ? app.revealButton('Show in the file manager') : null,
      h('p.muted', `${farm.doc.animals.filter((a) => !isEnteredInError(a)).length} animals, ` +
        `${farm.doc.records.filter((r) => !r.deleted).length} records, ${farm.doc.photos.length} photos.`)));
  // The fields keep what is typed; redrawing the screen for each letter would take the focus.
  return { refresh: () => {} };
}
