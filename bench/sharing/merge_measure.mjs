// The sharing figures (page/sharing_figures.js) in Node, on a farm of 5,000 animals and 50,000
// records made here: quicker to run than bench_sharing, which gives the same figures in the
// app's own engine on the benchmarks' generated farm. Run: node bench/sharing/merge_measure.mjs
/* global console, process */
import { FarmSharing } from '../../resources/web/js/core/farm_sharing.js';
import { Farm } from '../../resources/web/js/core/farm.js';
import { stateFromJson, stateJson } from '../../resources/web/js/rules/merge_state.js';
import { readSegment, segmentName, segmentText } from '../../resources/web/js/rules/change_log.js';
import { LOG_MARK, SharedFarmLink, markLogged } from '../../resources/web/js/core/shared_farm.js';
import { COMPUTER_FILE, computerText, stateName } from '../../resources/web/js/rules/shared_files.js';
import { documentError } from '../../resources/web/js/rules/document_check.js';
import { createEmptyDocument } from '../../resources/web/js/rules/schema.js';
import { figureLines, measureSharing } from './page/sharing_figures.js';

const ANIMALS = 5000;
const TYPES = ['note', 'weight', 'treatment', 'movement', 'note', 'weight', 'note', 'treatment', 'note', 'weight'];

function farmDocument() {
  const doc = createEmptyDocument('2017-01-01T08:00:00Z');
  doc.medicines.push({ id: 'm_1', name: 'Alamycin', meatDays: 28, milkDays: 7, archived: false });
  for (let i = 0; i < ANIMALS; i++) {
    const id = `a_${String(i).padStart(12, '0')}`;
    doc.animals.push({ id, officialTag: `UK0 712345 ${String(i).padStart(5, '0')}`, managementTag: '',
      electronicTag: '', name: `Ewe ${i}`, species: 'Sheep', breed: 'Texel', sex: 'female', castrated: false,
      birthDate: '2017-03-01', damId: null, sireId: null, sireText: '', origin: 'born', originDate: '', originFrom: '',
      groupId: null, locationId: null, onFarm: true, status: 'active', statusDate: null, statusReason: '', notes: '',
      photoIds: [], createdAt: '2017-03-02T08:00:00Z', updatedAt: '2017-03-02T08:00:00Z' });
    TYPES.forEach((type, k) => {
      const date = `20${18 + (k % 9)}-0${1 + (i % 9)}-1${k % 9}`;
      const record = { id: `r_${String(i * 10 + k).padStart(12, '0')}`, type, animalId: id, date, notes: 'seen',
        photoIds: [], deleted: false, createdAt: `${date}T09:00:00Z`, updatedAt: `${date}T09:00:00Z` };
      if (type === 'weight') record.weightKg = 40 + k;
      if (type === 'treatment') Object.assign(record, { medicineId: 'm_1', dose: 5, meatClearDate: date });
      if (type === 'movement') Object.assign(record, { direction: 'internal', toLocationId: null });
      doc.records.push(record);
    });
  }
  return doc;
}

const modules = { FarmSharing, Farm, stateFromJson, stateJson, readSegment, segmentName, segmentText, documentError,
  SharedFarmLink, LOG_MARK, markLogged, COMPUTER_FILE, computerText, stateName };
const weeks = Number(process.env.WEEKS || 52);
const measured = await measureSharing(modules, JSON.stringify(farmDocument()), { weeks });
for (const line of figureLines(measured)) console.log(line);
