// Each report as titled tables, with the columns shared by the screen, the printed document and
// the CSV files, so that what is shown, printed and exported says the same thing.
import { formatDate } from '../rules/dates.js';
import { animalIdentity } from '../rules/tags.js';
import {
  countedDocument, inventoryReport, medicineUseReport, movementReport, mortalityReport,
} from '../rules/reports.js';
import { ARRIVALS, MOVEMENT_LABELS, livesOf, unplacedNote } from '../rules/life.js';

const col = (title, value, extra = {}) => ({ title, value, print: true, ...extra });
// Date columns hold "YYYY-MM-DD" for the CSV files; the screen and paper show them as every
// other screen does (see `shownColumns`).
const date = (title, value) => col(title, value, { nowrap: true, date: true });
const nowrap = (title, value) => col(title, value, { nowrap: true });
const rate = (n) => (n === null ? '' : `${n}%`);

function periodText({ from, to }) {
  return `${formatDate(from)} to ${formatDate(to)}`;
}

// Every animal's life, as the reports read it, kept while the farm stays as it is: choosing one
// report after another, or another period, does not work the whole farm's lives out again.
const keptLives = new WeakMap();

function livesOfFarm(farm) {
  const kept = keptLives.get(farm);
  if (kept && kept.version === farm.version && kept.doc === farm.doc) return kept.lives;
  const lives = livesOf(countedDocument(farm.doc));
  keptLives.set(farm, { version: farm.version, doc: farm.doc, lives });
  return lives;
}

const plural = (n, one, many) => `${n} ${n === 1 ? one : many}`;

// "52 head: 12 animals and 40 in 1 batch": batches, and litters counted on their dams, are head,
// never registered animals.
function holdingText(report) {
  const litters = report.litters || [];
  const head = [...report.batches, ...litters].reduce((n, b) => n + b.count, 0);
  const animals = plural(report.animals.length, 'animal', 'animals');
  if (!head) return animals;
  const kept = [report.batches.length ? plural(report.batches.length, 'batch', 'batches') : '',
    litters.length ? plural(litters.length, 'litter', 'litters') : ''].filter(Boolean).join(' and ');
  return `${report.total} head: ${animals} and ${head} in ${kept}`;
}

// The animals whose dates the report cannot place, under its totals, so the farmer can mend them.
function unplacedTables(farm, animals) {
  if (!animals.length) return [];
  return [{ heading: unplacedNote(animals.length), name: 'animals not counted', rows: animals,
    columns: [
      col('Animal', (a) => animalIdentity(a), { nowrap: true }), col('Species', (a) => a.species),
      col('Origin', (a) => (a.origin === 'bought' ? 'Bought in' : 'Born here')),
      date('Birth date', (a) => a.birthDate), date('Arrived on', (a) => a.originDate || ''),
      date('Entered on', (a) => (a.createdAt || '').slice(0, 10)),
    ] }];
}

function inventoryTables(farm, { date: day }) {
  const report = inventoryReport(farm.doc, day, livesOfFarm(farm));
  return {
    title: 'Animals on the holding',
    subtitle: `At the end of ${formatDate(day)}: ${holdingText(report)}`,
    tables: [
      { heading: 'By species', name: 'by species', rows: report.bySpecies,
        columns: [col('Species', (r) => r.species), col('Head', (r) => r.count)] },
      { heading: 'By species, sex and age', name: 'by sex and age', rows: report.lines,
        columns: [col('Species', (r) => r.species), col('Sex', (r) => r.sex), col('Age', (r) => r.band),
          col('Head', (r) => r.count)] },
      { heading: 'Animals', name: 'animals', rows: report.animals, long: true,
        columns: [
          col('Official tag', (r) => r.animal.officialTag, { nowrap: true, text: true }),
          col('Management tag', (r) => r.animal.managementTag, { nowrap: true, text: true }),
          col('Electronic tag', (r) => r.animal.electronicTag, { text: true }), col('Name', (r) => r.animal.name),
          col('Species', (r) => r.animal.species), col('Breed', (r) => r.animal.breed), col('Sex', (r) => r.sex),
          col('Age', (r) => r.band), date('Birth date', (r) => r.animal.birthDate),
          col('Group', (r) => farm.groupName(r.animal.groupId), { print: false }),
        ] },
      ...(report.batches.length ? [{ heading: 'Batches', name: 'batches', rows: report.batches,
        columns: [
          col('Batch', (r) => r.batch.mark, { nowrap: true }), col('Name', (r) => r.batch.name),
          col('Species', (r) => r.batch.species), col('Place', (r) => farm.locationName(r.locationId)),
          col('Head', (r) => r.count), date('First born', (r) => r.birthDate || ''),
        ] }] : []),
      ...unplacedTables(farm, report.unplaced),
    ],
  };
}

// The holdings a movement left and reached, as a movement licence names them: this farm's own
// holding at one end, the other holding (where there is one) at the other. A birth comes from
// nowhere and a death goes nowhere.
function movementEnds(own) {
  return (r) => {
    if (ARRIVALS.has(r.kind)) return { from: r.kind === 'birth' ? '' : r.holding || '', to: own };
    return { from: own, to: r.kind === 'off' || r.kind === 'sale' ? r.holding || '' : '' };
  };
}

function movementTables(farm, period) {
  const report = movementReport(farm.doc, period.from, period.to, livesOfFarm(farm));
  const ends = movementEnds(farm.doc.farm.holdingNumber || '');
  const kinds = Object.keys(MOVEMENT_LABELS);
  return {
    title: 'Movements and changes',
    subtitle: `${periodText(period)}: ${report.rows.length} movement${report.rows.length === 1 ? '' : 's'}, ` +
      'in date order',
    tables: [
      { heading: 'Movements', name: 'movements', rows: report.rows, long: true,
        columns: [
          date('Date', (r) => r.date), nowrap('Movement', (r) => r.movement), col('Species', (r) => r.species),
          col('Head', (r) => r.headCount), nowrap('From holding', (r) => ends(r).from),
          nowrap('To holding', (r) => ends(r).to),
          col('Movement document', (r) => r.documentRef), col('From, to or cause', (r) => r.party),
          col('Haulier or collector', (r) => r.haulier), col('Vehicle', (r) => r.vehicle),
          col('Animals', (r) => r.tags, { print: false }),
          // On paper a tag is never broken across lines: one tag to a line.
          col('Animals', (r) => r.tagList.join('\n'), { print: false, printOnly: true, lines: true }),
          // An animal sold or moved in withdrawal says so under the notes, one to a line.
          col('Notes', (r) => [r.notes, ...(r.notClear || [])].filter(Boolean).join('\n'), { lines: true }),
        ] },
      { heading: 'Totals by species', name: 'movement totals', rows: report.totals,
        columns: [col('Species', (r) => r.species), ...kinds.map((k) => col(MOVEMENT_LABELS[k], (r) => r[k]))] },
      ...unplacedTables(farm, report.unplaced),
    ],
  };
}

function useColumns(first) {
  return [
    ...first,
    col('Treatments', (r) => r.treatments), col('Doses', (r) => r.doses), col('Animals treated', (r) => r.animals),
    col('Quantity', (r) => r.quantity, { nowrap: true }),
  ];
}

function medicineTables(farm, period) {
  const report = medicineUseReport(farm.doc, period.from, period.to);
  const clear = [date('Meat clear from', (r) => r.meatClear), date('Milk clear from', (r) => r.milkClear)];
  return {
    title: 'Medicine use',
    subtitle: `${periodText(period)}: ${report.treatments} treatment${report.treatments === 1 ? '' : 's'} ` +
      'and vaccinations',
    tables: [
      { heading: 'By medicine', name: 'medicine use', rows: report.byMedicine,
        columns: [...useColumns([col('Medicine', (r) => r.medicine)]), date('First given', (r) => r.firstDate),
          date('Last dose', (r) => r.lastDate), ...clear, col('Batches', (r) => r.batches)] },
      { heading: 'By group', name: 'medicine use by group', rows: report.byGroup,
        columns: [...useColumns([col('Group', (r) => r.group), col('Medicine', (r) => r.medicine)]), ...clear] },
      { heading: 'By batch', name: 'medicine use by batch', rows: report.byBatch,
        columns: [...useColumns([col('Medicine', (r) => r.medicine), col('Batch', (r) => r.batch),
          date('Expiry', (r) => r.expiry), col('Supplier', (r) => r.supplier)]), ...clear] },
    ],
  };
}

function mortalityTables(farm, period) {
  const report = mortalityReport(farm.doc, period.from, period.to, livesOfFarm(farm));
  return {
    title: 'Mortality and births',
    subtitle: `${periodText(period)}; rates over the animals kept in the period ` +
      '(there at the start, born or brought in)',
    tables: [
      { heading: 'By species', name: 'mortality and births', rows: report.rows,
        columns: [
          col('Species', (r) => r.species), col('At the start', (r) => r.atStart), col('Born alive', (r) => r.born),
          col('Stillborn', (r) => r.stillborn), col('Came in', (r) => r.cameIn), col('Died', (r) => r.died),
          col('Culled', (r) => r.culled), col('Went out', (r) => r.wentOut), col('At the end', (r) => r.atEnd),
          col('Mortality', (r) => rate(r.mortalityRate)),
          col('Culls', (r) => rate(r.cullRate)), col('Stillbirths', (r) => rate(r.stillbirthRate)),
          col('Born per 100 females', (r) => (r.birthsPer100Females === null ? '' : r.birthsPer100Females)),
        ] },
      ...unplacedTables(farm, report.unplaced),
    ],
  };
}

// What each report is for, shown with it so the farmer picks the right one.
export const REPORTS = {
  inventory: { label: 'Animals on the holding on a day', needs: 'date', build: inventoryTables,
    purpose: 'For an inspection, a census or the accounts\' valuation: every animal on the holding at the end of ' +
      'the day, by species, sex and age, with its tags.' },
  movements: { label: 'Movements and changes over a period', needs: 'period', build: movementTables,
    purpose: 'The holding register: births, purchases, sales, deaths and culls, moves on and off with the other ' +
      'holding\'s number, the movement document and the head count, in date order.' },
  medicines: { label: 'Medicine use over a period', needs: 'period', build: medicineTables,
    purpose: 'For the vet\'s review and farm assurance: each medicine, group and batch with doses, quantities, ' +
      'animals treated and the clear dates.' },
  mortality: { label: 'Mortality and births over a period', needs: 'period', build: mortalityTables,
    purpose: 'For the vet\'s health plan: births, stillbirths, deaths and culls by species, as numbers and rates.' },
};

export function buildReport(farm, kind, params) {
  return (REPORTS[kind] || REPORTS.inventory).build(farm, params);
}
